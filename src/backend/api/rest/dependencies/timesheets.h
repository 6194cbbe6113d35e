/*
 * Declares the timesheet factories: month and entry queries, entry create and delete, timesheet
 * generation and the generated-file query. All take the db::Session; the file query uses it only
 * to reach the document store.
 */
#pragma once

#include "application/commands/timesheets/generate_timesheet_command.h"
#include "application/commands/timesheets/timesheet_entry_commands.h"
#include "application/queries/timesheets/get_timesheet_file_query.h"
#include "application/queries/timesheets/timesheet_queries.h"
#include "persistence/database/session.h"

namespace quorvel::deps {

GetMonthEntriesQueryHandler get_month_entries_query_handler(db::Session& session);
TimesheetEntriesQueryHandler get_timesheet_entries_query_handler(db::Session& session);
CreateTimesheetEntryCommandHandler get_create_timesheet_entry_command_handler(db::Session& session);
DeleteTimesheetEntryCommandHandler get_delete_timesheet_entry_command_handler(db::Session& session);
GenerateTimesheetCommandHandler get_generate_timesheet_command_handler(db::Session& session);
GetTimesheetFileQueryHandler get_timesheet_file_query_handler(db::Session& session);

}  // namespace quorvel::deps
