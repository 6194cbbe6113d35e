/*
 * Returns a stored timesheet file with a download name built from the client, year and month.
 */
#include "application/queries/timesheets/get_timesheet_file_query.h"

#include "application/commands/timesheets/generate_timesheet_command.h"
#include "application/errors/errors.h"
#include "common/ascii.h"

namespace quorvel {

TimesheetFileDTO GetTimesheetFileQueryHandler::handle(const GetTimesheetFileQuery& q) {
    // Only "pdf" passes. Any other format, html included, is answered with 400 before any lookup.
    if (q.format != "pdf") throw HttpError(400, "Format must be 'html' or 'pdf'");
    auto doc = find_timesheet_document(store_, q.client_id, q.year, q.month, q.format);
    if (!doc)
        throw HttpError(404, "Timesheet " + ascii_upper(q.format) + " not found. Please generate it first.");
    // The document record can exist while its file is gone, and that case gets its own 404.
    if (!store_.files().file_exists(doc->file_path)) throw HttpError(404, "Timesheet file not found");
    return {store_.files().read_file(doc->file_path),
            "timesheet_" + timesheet_entity(q.client_id, q.year, q.month) + "." + q.format};
}

}  // namespace quorvel
