#pragma once

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// TimesheetEntryResponse
Field timesheet_entry_response();
// [TimesheetEntryResponse]
Field timesheet_entry_list_response();
// TimesheetMonthResponse: entries, totals, and hours per client
Field timesheet_month_response();
// The kept document of a generated timesheet
Field timesheet_generated_response();

}  // namespace quorvel::http
