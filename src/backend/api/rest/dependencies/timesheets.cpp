/*
 * Builds the timesheet handlers. The entry queries and commands share only the session, since each
 * gets its own TimesheetRepository from repository. The generate handler also gets the document
 * store and a generator map, and the file query needs the document store alone.
 */
#include "api/rest/dependencies/timesheets.h"

#include "adapters/timesheet_generators/pdf_timesheet_generator.h"
#include "api/rest/dependencies/documents.h"
#include "persistence/repositories/timesheets/timesheet_repository.h"

namespace quorvel::deps {
namespace {

std::unique_ptr<ITimesheetRepository> repository(db::Session& s) { return std::make_unique<TimesheetRepository>(s); }

}  // namespace

GetMonthEntriesQueryHandler get_month_entries_query_handler(db::Session& s) {
    return GetMonthEntriesQueryHandler(repository(s));
}
TimesheetEntriesQueryHandler get_timesheet_entries_query_handler(db::Session& s) {
    return TimesheetEntriesQueryHandler(repository(s));
}
CreateTimesheetEntryCommandHandler get_create_timesheet_entry_command_handler(db::Session& s) {
    return CreateTimesheetEntryCommandHandler(repository(s));
}
DeleteTimesheetEntryCommandHandler get_delete_timesheet_entry_command_handler(db::Session& s) {
    return DeleteTimesheetEntryCommandHandler(repository(s));
}
GenerateTimesheetCommandHandler get_generate_timesheet_command_handler(db::Session& s) {
    // Keyed by format name with a single entry, "pdf". A lookup for any other key, such as "xlsx",
    // finds nothing in this map, so adding a format means adding an entry here.
    std::map<std::string, std::unique_ptr<ITimesheetGenerator>> generators;
    generators.emplace("pdf", std::make_unique<PDFTimesheetGenerator>());
    return GenerateTimesheetCommandHandler(repository(s), get_document_store(s), std::move(generators));
}
GetTimesheetFileQueryHandler get_timesheet_file_query_handler(db::Session& s) {
    return GetTimesheetFileQueryHandler(get_document_store(s));
}

}  // namespace quorvel::deps
