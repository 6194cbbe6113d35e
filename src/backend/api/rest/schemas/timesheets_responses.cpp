/*
 * Describes the response bodies of the timesheet endpoints as schemas: one entry, a list of
 * entries, a month view and the result of generating a timesheet. Every entry-shaped body is built
 * from the same entry_schema, so a field added there appears in the single, list and month
 * responses alike.
 */
#include "api/rest/schemas/timesheets_responses.h"

namespace quorvel::http {
namespace {

// Rebuilt on each call, not held in a static. Project, client name, hours, notes and both
// timestamps may be null, while id, client_id, client_color and work_date are always required.
Schema entry_schema() {
    return Schema{Field::integer("id"),
                  Field::integer("client_id"),
                  Field::integer("project_id").allow_null(),
                  Field::string("client_name").allow_null(),
                  Field::string("client_color"),
                  Field::string("project_name").allow_null(),
                  Field::string("work_date"),
                  Field::integer("hours").allow_null(),
                  Field::string("notes").allow_null(),
                  Field::string("created_at").allow_null(),
                  Field::string("updated_at").allow_null()};
}

}  // namespace

// The empty name marks a body that is the object itself rather than a named field inside one.
Field timesheet_entry_response() { return Field::object("", entry_schema()); }

Field timesheet_entry_list_response() { return Field::array("", Field::object("", entry_schema())); }

// client_hours repeats the client's id, name and colour with that client's own total_hours, beside
// the month's overall total_hours.
Field timesheet_month_response() {
    return Field::object("", Schema{Field::array("entries", Field::object("", entry_schema())),
                                    Field::integer("total_hours"),
                                    Field::integer("year"),
                                    Field::integer("month"),
                                    Field::array("client_hours", Field::object("", Schema{Field::integer("client_id"),
                                                                                          Field::string("client_name"),
                                                                                          Field::string("client_color"),
                                                                                          Field::integer("total_hours")}))});
}

Field timesheet_generated_response() {
    return Field::object("", Schema{Field::integer("document_id"), Field::string("filename"),
                                    Field::string("file_path"), Field::integer("total_hours"),
                                    Field::integer("entry_count"), Field::boolean("already_exists")});
}

}  // namespace quorvel::http
