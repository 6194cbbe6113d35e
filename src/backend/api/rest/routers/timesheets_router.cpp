/*
 * Exposes timesheet entries by month, date and client, creates and deletes entries, and produces
 * or serves a client's monthly timesheet file. Routes turn path, query and body values into query
 * or command objects for session-bound handlers, and shape the results as JSON or a PDF response.
 * explained wraps only the generate and view handler calls, turning unexpected failures into 500
 * answers that name the operation and the cause.
 */
#include <algorithm>

#include "api/rest/dependencies/timesheets.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/timesheets_responses.h"

namespace quorvel::http {
namespace {

// client_id and work_date are required; project_id, hours and notes may be left out.
const Schema kEntryRequest{
    Field::integer("client_id"),
    Field::integer("project_id").optional(),
    Field::string("work_date"),
    Field::integer("hours").optional(),
    Field::string("notes").optional(),
};

template <typename T>
std::optional<T> optional_value(const json& value) {
    // Null becomes an empty optional; any other value is converted to T.
    return value.is_null() ? std::nullopt : std::optional<T>(value.get<T>());
}

json entry_list(const std::vector<TimesheetEntryDTO>& entries) {
    // Keeps the handler's order and answers an empty array when there are no entries.
    json list = json::array();
    for (const auto& dto : entries) list.push_back(dto.to_response());
    return list;
}

// Years and months far outside the calendar name no stored document and no entries.
int calendar_part(const RequestContext& ctx, const std::string& name) {
    // Values above 1,000,000 are lowered to it before the narrowing cast, so a path year of
    // 9999999999 reaches the handler as 1000000 rather than as an overflowed int.
    return static_cast<int>(std::min(ctx.path_int(name), 1'000'000LL));
}

// Failures other than the rules' own answers carry what was being done.
template <typename F>
auto explained(const std::string& prefix, F&& run) {
    try {
        return run();
    } catch (const AppError& e) {
        // Invalid values and HTTP errors keep their own answers. Anything else becomes a 500 whose
        // text is the prefix plus the cause, such as "Failed to generate timesheet: " followed by
        // the message.
        if (e.kind() == ErrorKind::InvalidValue || e.kind() == ErrorKind::Http) throw;
        throw HttpError(500, prefix + e.what());
    } catch (const std::exception& e) {
        throw HttpError(500, prefix + e.what());
    }
}

}  // namespace

// Hours per client and day, and each client's month as a kept PDF. Writes are committed with
// the request.
void register_timesheets_router(Router& router, AppServices&) {
    const ErrorMap invalid = ErrorMap{}.map(ErrorKind::InvalidValue, 400);
    router.group("/api/timesheets")
        .get("/month/{year:int}/{month:int}", [](RequestContext& ctx) {
            GetMonthEntriesQuery q{ctx.path_int("year"), ctx.path_int("month")};
            return deps::get_month_entries_query_handler(ctx.session()).handle(q).to_response();
        }, {.response = timesheet_month_response()})
        .get("/date/{work_date}", [](RequestContext& ctx) {
            // A work date that read_work_date cannot read is refused before any handler runs.
            const auto date = read_work_date(ctx.path_str("work_date"));
            if (!date) throw invalid_work_date();
            return entry_list(deps::get_timesheet_entries_query_handler(ctx.session()).handle(GetDateEntriesQuery{*date}));
        }, {.errors = invalid, .response = timesheet_entry_list_response()})
        .post("", [](RequestContext& ctx) {
            const json& b = ctx.body();
            // The command takes its fields in a different order from the schema: client, date,
            // hours, notes, then project.
            CreateTimesheetEntryCommand c{b["client_id"].get<int64_t>(), b["work_date"].get<std::string>(),
                                          optional_value<int64_t>(b["hours"]), optional_value<std::string>(b["notes"]),
                                          optional_value<int64_t>(b["project_id"])};
            return deps::get_create_timesheet_entry_command_handler(ctx.session()).handle(c).to_response();
        }, {.body = kEntryRequest, .errors = invalid, .response = timesheet_entry_response()})
        .del("/{entry_id:int}", [](RequestContext& ctx) {
            // Answers 204 with no body; a missing entry answers 404.
            deps::get_delete_timesheet_entry_command_handler(ctx.session()).handle({ctx.path_int("entry_id")});
        }, {.status = 204, .errors = ErrorMap{}.map(ErrorKind::NotFound, 404)})
        .get("/client/{client_id:int}", [](RequestContext& ctx) {
            GetClientEntriesQuery q{ctx.path_int("client_id")};
            return entry_list(deps::get_timesheet_entries_query_handler(ctx.session()).handle(q));
        }, {.response = timesheet_entry_list_response()})
        .post("/generate/{client_id:int}/{year:int}/{month:int}", [](RequestContext& ctx) {
            // The schema supplies "html" when format is absent, and the string check falls back to
            // it as well.
            const json& format = ctx.query()["format"];
            GenerateTimesheetCommand c{ctx.path_int("client_id"), calendar_part(ctx, "year"), calendar_part(ctx, "month"),
                                       format.is_string() ? format.get<std::string>() : "html"};
            return explained("Failed to generate timesheet: ", [&] {
                return deps::get_generate_timesheet_command_handler(ctx.session()).handle(c).to_response();
            });
        }, {.query = {Field::string("format").optional("html")},
            .errors = ErrorMap{}.map(ErrorKind::InvalidValue, 400).passes_on(500),
            .response = timesheet_generated_response()})
        .get("/view/{client_id:int}/{year:int}/{month:int}", [](RequestContext& ctx) {
            const json& format = ctx.query()["format"];
            GetTimesheetFileQuery q{ctx.path_int("client_id"), calendar_part(ctx, "year"), calendar_part(ctx, "month"),
                                    format.is_string() ? format.get<std::string>() : "pdf"};
            auto file = explained("Failed to retrieve timesheet: ", [&] {
                // Only the handler call is wrapped, so building the response below is outside the
                // 500 translation.
                return deps::get_timesheet_file_query_handler(ctx.session()).handle(q);
            });
            Response r = Response::bytes(std::move(file.content), "application/pdf");
            r.header("Content-Disposition", "inline; filename=\"" + file.filename + "\"");
            return r;
        }, {.query = {Field::string("format").optional("pdf")},
            .errors = ErrorMap{}.passes_on(400).passes_on(404).passes_on(500)});
}

}  // namespace quorvel::http
