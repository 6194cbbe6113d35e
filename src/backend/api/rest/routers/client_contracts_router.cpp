/*
 * Declares the validation schema for client contract bodies and the REST routes that list, read,
 * create, replace and delete a client's contracts, then mounts the contract document routes on the
 * same group. The schema's checks run before a handler sees the body, so the handlers read fields
 * without checking them again. contract_command fills the body fields of either command type, and
 * each route adds the ids from its path afterwards. Every handler gets its handler object from
 * deps for the request's own session.
 */
#include <climits>

#include "api/rest/dependencies/dependencies.h"
#include "api/rest/routers/client_documents_routes.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/client_contracts_responses.h"
#include "domain/services/text_rules.h"

namespace quorvel::http {
namespace {

// Shared by start_date and end_date. It only checks that the text parses; contract_command parses
// the same text again later.
std::optional<std::string> date_time_check(json& v) {
    if (!ContractDateTime::parse(v.get<std::string>())) return "Input should be a valid datetime";
    return std::nullopt;
}

const Schema kClientContractRequest{
    Field::string("name").with_check([](json& v) -> std::optional<std::string> {
        // Counts UTF-8 characters rather than bytes, so a 255-character name with accented letters
        // still passes.
        const auto n = utf8_length(v.get<std::string>());
        if (n < 1) return "String should have at least 1 character";
        if (n > 255) return "String should have at most 255 characters";
        return std::nullopt;
    }),
    Field::string("description").optional(),
    Field::string("start_date").with_check(date_time_check),
    Field::string("end_date").optional().with_check(date_time_check),
    Field::number("hourly_rate").with_check([](json& v) -> std::optional<std::string> {
        // Written as a negated greater-than so that NaN is refused along with 0 and negative
        // rates.
        if (!(v.get<double>() > 0)) return "Input should be greater than 0";
        return std::nullopt;
    }),
    Field::string("currency").with_check([](json& v) -> std::optional<std::string> {
        // Exactly three characters, also counted as UTF-8 characters.
        if (utf8_length(v.get<std::string>()) != 3) return "String should have exactly 3 characters";
        return std::nullopt;
    }),
    Field::integer("payment_due_days").with_check([](json& v) -> std::optional<std::string> {
        // The value is read as long long and limited to 0 through INT32_MAX, so the later get<int>
        // cannot overflow. For example, 30 passes, -1 fails, and 2147483648 fails.
        const auto n = v.get<long long>();
        if (n < 0) return "Input should be greater than or equal to 0";
        if (n > INT32_MAX) return "Input should be less than or equal to " + std::to_string(INT32_MAX);
        return std::nullopt;
    }),
    Field::string("status").optional("ACTIVE").with_check([](json& v) -> std::optional<std::string> {
        // When status is left out it takes "ACTIVE", so contract_command always finds a string to
        // read.
        if (!parse_contract_status(v.get<std::string>())) return "Input should be 'ACTIVE' or 'INACTIVE'";
        return std::nullopt;
    }),
};

std::optional<ContractDateTime> date_time_field(const json& body, const char* key) {
    // at() requires the key to be present. A null value gives nullopt.
    const json& v = body.at(key);
    if (v.is_null()) return std::nullopt;
    return ContractDateTime::parse(v.get<std::string>());  // checked by the schema
}

std::optional<std::string> optional_text(const json& body, const char* key) {
    const json& v = body.at(key);
    return v.is_null() ? std::nullopt : std::optional<std::string>(v.get<std::string>());
}

template <typename Command>
Command contract_command(const json& b) {
    Command cmd;
    cmd.name = b["name"].get<std::string>();
    // start_date is required and has passed date_time_check, so the dereferenced optional holds a
    // value.
    cmd.start_date = *date_time_field(b, "start_date");
    cmd.hourly_rate = b["hourly_rate"].get<double>();
    cmd.currency = b["currency"].get<std::string>();
    cmd.payment_due_days = b["payment_due_days"].get<int>();
    cmd.description = optional_text(b, "description");
    cmd.end_date = date_time_field(b, "end_date");
    cmd.status = b["status"].get<std::string>();
    return cmd;
}

}  // namespace

void register_client_contracts_router(Router& router, AppServices&) {
    auto group = router.group("/api/clients");
    group
        .get("/{client_id:int}/contracts", [](RequestContext& ctx) {
            // The status filter is optional, so a null query value becomes nullopt and is not used
            // as a filter.
            ListClientContractsQuery q{ctx.path_int("client_id"), optional_text(ctx.query(), "status")};
            return deps::get_list_client_contracts_query_handler(ctx.session()).handle(q).to_dict();
        }, {.query = {Field::string("status").optional()}, .response = client_contract_list_response()})
        .get("/{client_id:int}/contracts/{contract_id:int}", [](RequestContext& ctx) {
            // The contract id comes first, then the client id.
            GetClientContractQuery q{ctx.path_int("contract_id"), ctx.path_int("client_id")};
            return deps::get_get_client_contract_query_handler(ctx.session()).handle(q).to_dict();
        }, {.response = client_contract_response()})
        .post("/{client_id:int}/contracts", [](RequestContext& ctx) {
            auto cmd = contract_command<CreateClientContractCommand>(ctx.body());
            // The client id comes from the path and is set after contract_command, because the
            // template fills only body fields.
            cmd.client_id = ctx.path_int("client_id");
            return deps::get_create_client_contract_command_handler(ctx.session()).handle(cmd).to_dict();
        }, {.body = kClientContractRequest, .response = client_contract_response()})
        .put("/{client_id:int}/contracts/{contract_id:int}", [](RequestContext& ctx) {
            auto cmd = contract_command<UpdateClientContractCommand>(ctx.body());
            cmd.client_id = ctx.path_int("client_id");
            // Both ids come from the path. The body carries neither.
            cmd.contract_id = ctx.path_int("contract_id");
            return deps::get_update_client_contract_command_handler(ctx.session()).handle(cmd).to_dict();
        }, {.body = kClientContractRequest, .response = client_contract_response()})
        .del("/{client_id:int}/contracts/{contract_id:int}", [](RequestContext& ctx) {
            DeleteClientContractCommand cmd{ctx.path_int("contract_id"), ctx.path_int("client_id")};
            deps::get_delete_client_contract_command_handler(ctx.session()).handle(cmd);
        });
    // Mounted on this same "/api/clients" group, so the document paths share its prefix and its
    // client and contract ids.
    add_contract_document_routes(group);
}

}  // namespace quorvel::http
