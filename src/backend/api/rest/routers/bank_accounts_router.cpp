/*
 * Registers the bank-account endpoints. These cover listing, the default lookup, reading,
 * creating, updating, deleting and setting the default. Each endpoint builds a query or command
 * from the path or the schema-checked body and passes it to a handler made for the request's
 * session. Accounts are addressed by the IBAN taken from the path. Create and update share one
 * body schema, so an update must send every required field again.
 */
#include "api/rest/dependencies/dependencies.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/bank_accounts_responses.h"

namespace quorvel::http {
namespace {

// account_name, bank_name, bank_type and iban are required, and the rest take defaults, such as
// currency RON and is_active true. On update, iban is still required here, but the command takes
// the IBAN from the path instead.
const Schema kBankAccountRequest{
    Field::string("account_name"),
    Field::string("bank_name"),
    Field::string("bank_type"),
    Field::string("iban"),
    Field::string("swift_code").optional(""),
    Field::string("currency").optional("RON"),
    Field::boolean("is_default").optional(false),
    Field::boolean("is_active").optional(true),
};

}  // namespace

// {iban:path} takes the rest of the path; "/default" is matched first as the fixed segment.
void register_bank_accounts_router(Router& router, AppServices&) {
    router.group("/api/bank-accounts")
        .get("", [](RequestContext& ctx) {
            // Starting from an empty array means no accounts answers {"bank_accounts": []} rather
            // than null.
            json list = json::array();
            for (const auto& dto : deps::get_list_bank_accounts_query_handler(ctx.session()).handle({}))
                list.push_back(dto.to_dict());
            return json{{"bank_accounts", list}};
        }, {.response = bank_account_list_response()})
        .get("/default", [](RequestContext& ctx) {
            auto dto = deps::get_get_default_bank_account_query_handler(ctx.session()).handle({});
            // When there is no default account, the answer is {"bank_account": null} rather than
            // an error.
            return json{{"bank_account", dto ? dto->to_dict() : json(nullptr)}};
        }, {.response = default_bank_account_response()})
        .get("/{iban:path}", [](RequestContext& ctx) {
            return deps::get_get_bank_account_query_handler(ctx.session()).handle({ctx.path_str("iban")}).to_dict();
        }, {.response = bank_account_response()})
        .post("", [](RequestContext& ctx) {
            const json& b = ctx.body();
            // The fields go in the command's member order. swift_code is read explicitly as a
            // string, and the others convert from json.
            CreateBankAccountCommand c{b["account_name"], b["bank_name"], b["bank_type"], b["iban"],
                                       b["swift_code"].get<std::string>(), b["currency"], b["is_default"],
                                       b["is_active"]};
            return deps::get_create_bank_account_command_handler(ctx.session()).handle(c).to_dict();
        }, {.body = kBankAccountRequest, .response = bank_account_response()})
        .put("/{iban:path}", [](RequestContext& ctx) {
            const json& b = ctx.body();
            // The IBAN comes from the path, and any iban in the body is ignored.
            UpdateBankAccountCommand c{ctx.path_str("iban"), b["account_name"], b["bank_name"], b["bank_type"],
                                       b["swift_code"],      b["currency"],     b["is_default"], b["is_active"]};
            // Per the options below, an invalid-value error from this update answers 500.
            return deps::get_update_bank_account_command_handler(ctx.session()).handle(c).to_dict();
        }, {.body = kBankAccountRequest,
            .errors = ErrorMap{}.map(ErrorKind::InvalidValue, 500),
            .response = bank_account_response()})
        .del("/{iban:path}", [](RequestContext& ctx) {
            deps::get_delete_bank_account_command_handler(ctx.session()).handle({ctx.path_str("iban")});
        })
        .post("/{iban:path}/set-default", [](RequestContext& ctx) {
            // Only a fixed message is returned, not the updated account.
            deps::get_set_default_bank_account_command_handler(ctx.session()).handle({ctx.path_str("iban")});
            return json{{"message", "Default bank account updated successfully"}};
        }, {.response = bank_account_message_response()});
}

}  // namespace quorvel::http
