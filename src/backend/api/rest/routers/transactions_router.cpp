#include "api/rest/dependencies/dependencies.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/transactions_responses.h"
#include "common/log.h"

namespace quorvel::http {
namespace {

const Schema kImportTransactionsRequest{
    Field::integer("statement_document_id"),
    Field::string("bank_account_iban").optional(),
    Field::string("parser_name").optional(),
};

std::optional<std::string> optional_text(const json& value) {
    return value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt;
}

}  // namespace

void register_transactions_router(Router& router, AppServices&) {
    router.group("/api/transactions")
        .post("/import", [](RequestContext& ctx) {
            const json& b = ctx.body();
            ImportStatementTransactionsCommand cmd{b["statement_document_id"].get<long long>(),
                                                   optional_text(b["bank_account_iban"]),
                                                   optional_text(b["parser_name"])};
            try {
                return deps::get_import_statement_transactions_command_handler(ctx.session()).handle(cmd).to_dict();
            } catch (const NotFoundError&) {
                throw;
            } catch (const InvalidValueError&) {
                throw;
            } catch (const std::exception& e) {
                log::error(std::string("Unexpected error importing statement: ") + e.what());
                throw HttpError(500, "Internal server error");
            }
        }, {.body = kImportTransactionsRequest, .response = import_result_response()});
}

}  // namespace quorvel::http
