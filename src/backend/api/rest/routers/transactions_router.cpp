/*
 * Registers the transaction endpoints: statement import, listing and reading transactions, the
 * expense report, tags, notes, category, attached documents and links to invoices.
 * register_transactions_router adds the import route and then calls
 * register_transaction_operations, which adds the rest under the same prefix. optional_text and
 * optional_int turn values of the wrong JSON type into empty optionals. Most routes declare their
 * error answers with failing_as plus per-route mappings, while the import route translates its
 * failures itself.
 */
#include "api/rest/dependencies/dependencies.h"
#include "api/rest/routers/document_download.h"
#include "api/rest/routers/routers.h"
#include "api/rest/routers/uploaded_file.h"
#include "api/rest/schemas/document_responses.h"
#include "api/rest/schemas/transactions_responses.h"
#include "common/log.h"

namespace quorvel::http {
namespace {

// statement_document_id is required; the IBAN and parser name are optional.
const Schema kImportTransactionsRequest{
    Field::integer("statement_document_id"),
    Field::string("bank_account_iban").optional(),
    Field::string("parser_name").optional(),
};

// Both arrays default to empty, so a client may send only the tags to add or only those to remove.
const Schema kTagsRequest{
    Field::array("add_tags", Field::string("")).optional(json::array()),
    Field::array("remove_tags", Field::string("")).optional(json::array()),
};
const Schema kNotesRequest{Field::string("notes")};
// category_id may be left out; the command then gets an empty category.
const Schema kCategoryRequest{Field::integer("category_id").optional()};
// All three link targets are optional, and the route also accepts a missing body.
const Schema kInvoiceLinkRequest{
    Field::integer("invoice_id").optional(),
    Field::string("efactura_message_id").optional(),
    Field::integer("external_invoice_id").optional(),
};

std::optional<std::string> optional_text(const json& value) {
    // Only a JSON string gives a value; null or any other type gives an empty optional.
    return value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt;
}

std::optional<int64_t> optional_int(const json& value) {
    // Only integer numbers count: 3.0 or "3" give an empty optional, not 3.
    return value.is_number_integer() ? std::optional<int64_t>(value.get<int64_t>()) : std::nullopt;
}

// Unexpected failures answer a fixed text and are logged under the operation's name.
ErrorMap failing_as(const std::string& detail, const std::string& operation) {
    // Not-found failures answer 404. Example: failing_as("Internal server error", "listing
    // transactions") logs with the prefix "Error listing transactions: ".
    return ErrorMap{}.map(ErrorKind::NotFound, 404).answered_500_as(detail).logged_as("Error " + operation + ": ");
}

// Goes through DocumentDTO so that attached, listed and linked documents share one response shape.
json document_json(const Document& doc) { return DocumentDTO::from_document(doc).to_response(); }


// Reading transactions, and everything the user adds to them: tags, notes, a category, files and
// links to the invoices they pay.
void register_transaction_operations(Router& router) {
    // These routes are added after the import route, and the int constraint on transaction_id is
    // shared by every per-transaction path below.
    const std::string one = "/{transaction_id:int}";
    router.group("/api/transactions")
        .get("", [](RequestContext& ctx) {
            const json& q = ctx.query();
            // limit defaults to 100 within 1..1000 and offset defaults to 0 with no negatives, so
            // both are always integers here.
            ListTransactionsQuery query{optional_text(q["bank_account_iban"]), optional_text(q["account_number"]),
                                        optional_text(q["date_from"]), optional_text(q["date_to"]),
                                        q["limit"].get<int>(), q["offset"].get<int>()};
            json list = json::array();
            for (const auto& dto : deps::get_transaction_query_handler(ctx.session()).handle(query))
                list.push_back(dto.to_response());
            return list;
        }, {.query = {Field::string("bank_account_iban").optional(), Field::string("account_number").optional(),
                      Field::string("date_from").optional(), Field::string("date_to").optional(),
                      Field::integer("limit").optional(100).between(1, 1000),
                      Field::integer("offset").optional(0).at_least(0)},
            .errors = failing_as("Internal server error", "listing transactions"),
            .response = transaction_list_response()})
        .get("/reports/expenses", [](RequestContext& ctx) {
            const json& q = ctx.query();
            return deps::get_expense_report_query_handler(ctx.session())
                .handle(GetExpenseReportQuery{optional_text(q["date_from"]), optional_text(q["date_to"])})
                .to_dict();
        }, {.query = {Field::string("date_from").optional(), Field::string("date_to").optional()},
            .response = expense_report_response()})
        .get(one, [](RequestContext& ctx) {
            return deps::get_transaction_query_handler(ctx.session())
                .handle(GetTransactionQuery{ctx.path_int("transaction_id")})
                .to_response();
        }, {.errors = failing_as("Internal server error", "getting transaction"), .response = transaction_response()})
        .patch(one + "/tags", [](RequestContext& ctx) {
            const json& b = ctx.body();
            // Both lists are always present because of the schema defaults.
            UpdateTransactionTagsCommand c{ctx.path_int("transaction_id"), b["add_tags"].get<std::vector<std::string>>(),
                                           b["remove_tags"].get<std::vector<std::string>>()};
            const auto change = deps::get_transaction_command_handler(ctx.session()).handle(c);
            // The answer echoes the handler's change, not the request.
            return json{{"success", true}, {"tags_added", change.tags_added}, {"tags_removed", change.tags_removed}};
        }, {.body = kTagsRequest, .errors = failing_as("Internal server error", "updating transaction tags"),
            .response = transaction_tags_response()})
        .patch(one + "/notes", [](RequestContext& ctx) {
            deps::get_transaction_command_handler(ctx.session())
                .handle(UpdateTransactionNotesCommand{ctx.path_int("transaction_id"), ctx.body()["notes"]});
            return json{{"success", true}};
        }, {.body = kNotesRequest, .errors = failing_as("Internal server error", "updating transaction notes"),
            .response = success_response()})
        .patch(one + "/category", [](RequestContext& ctx) {
            // A missing or non-integer category_id is sent as empty; the route answers 204 with no
            // body.
            deps::get_transaction_command_handler(ctx.session())
                .handle(UpdateTransactionCategoryCommand{ctx.path_int("transaction_id"),
                                                         optional_int(ctx.body()["category_id"])});
        }, {.body = kCategoryRequest, .status = 204,
            .errors = failing_as("Internal server error", "updating transaction category")})
        .post(one + "/documents", [](RequestContext& ctx) {
            // The file part is read by uploaded_file and moved into the command.
            auto upload = uploaded_file(ctx);
            AttachDocumentToTransactionCommand c{ctx.path_int("transaction_id"), std::move(upload.filename),
                                                 std::move(upload.content)};
            // For attaching, an invalid value answers 404, as not-found does.
            return document_json(deps::get_transaction_document_command_handler(ctx.session()).handle(c));
        }, {.errors = failing_as("Failed to attach document", "attaching document to transaction")
                          .map(ErrorKind::InvalidValue, 404),
            .response = document_response(), .multipart = {FormField::file("file")}})
        .get(one + "/documents", [](RequestContext& ctx) {
            json list = json::array();
            for (const auto& doc :
                 deps::get_transaction_document_query_handler(ctx.session()).list(ctx.path_int("transaction_id")))
                list.push_back(document_json(doc));
            return list;
        }, {.errors = failing_as("Internal server error", "listing transaction documents"),
            .response = document_list_response()})
        .del(one + "/documents/{document_id:int}", [](RequestContext& ctx) {
            DetachDocumentFromTransactionCommand c{ctx.path_int("transaction_id"), ctx.path_int("document_id"),
                                                   ctx.query()["delete_file"].get<bool>()};
            // delete_file defaults to false when the query leaves it out; an invalid value answers
            // 400 here, unlike attach and link.
            deps::get_transaction_document_command_handler(ctx.session()).handle(c);
        }, {.query = {Field::boolean("delete_file").optional(false)}, .status = 204,
            .errors = failing_as("Failed to detach document", "detaching document").map(ErrorKind::InvalidValue, 400)})
        .get(one + "/documents/{document_id:int}/download", [](RequestContext& ctx) {
            TransactionDocumentQuery q{ctx.path_int("transaction_id"), ctx.path_int("document_id")};
            // inline defaults to false and is passed to document_download together with the
            // handler's result.
            return document_download(deps::get_transaction_document_query_handler(ctx.session()).download(q),
                                     ctx.query()["inline"].get<bool>());
        }, {.query = {Field::boolean("inline").optional(false)},
            .errors = failing_as("Failed to download document", "downloading document")})
        .put(one + "/documents/{document_id:int}", [](RequestContext& ctx) {
            LinkDocumentToTransactionCommand c{ctx.path_int("transaction_id"), ctx.path_int("document_id")};
            // Linking answers 404 for an invalid value and 409 for a conflict.
            return document_json(deps::get_transaction_document_command_handler(ctx.session()).handle(c));
        }, {.errors = failing_as("Failed to link document", "linking document to transaction")
                          .map(ErrorKind::InvalidValue, 404)
                          .map(ErrorKind::Conflict, 409),
            .response = document_response()})
        .post(one + "/invoices", [](RequestContext& ctx) {
            const json& b = ctx.body();
            // Each target is read as optional, so a missing body gives a command with all three
            // empty; no check here requires one of them to be set.
            LinkInvoiceToTransactionCommand c{ctx.path_int("transaction_id"), optional_int(b["invoice_id"]),
                                              optional_text(b["efactura_message_id"]),
                                              optional_int(b["external_invoice_id"])};
            deps::get_transaction_command_handler(ctx.session()).handle(c);
            // Answers 201 with a JSON null body.
            return json(nullptr);
        }, {.body = kInvoiceLinkRequest, .body_required = false, .status = 201,
            .errors = failing_as("Failed to link invoice", "linking invoice to transaction")
                          .map(ErrorKind::InvalidValue, 400)})
        .del("/invoice-links/{link_id:int}", [](RequestContext& ctx) {
            // A link is removed by its own id, under a path outside the per-transaction prefix.
            deps::get_transaction_command_handler(ctx.session())
                .handle(UnlinkInvoiceFromTransactionCommand{ctx.path_int("link_id")});
        }, {.status = 204, .errors = failing_as("Failed to unlink invoice", "unlinking invoice from transaction")})
        .get(one + "/invoices", [](RequestContext& ctx) {
            json links = json::array();
            for (const auto& link : deps::get_transaction_query_handler(ctx.session())
                                        .links(ctx.path_int("transaction_id")))
                links.push_back(link_response(link));
            // The links array is wrapped in an object under the key links.
            return json{{"links", links}};
        }, {.errors = failing_as("Internal server error", "listing transaction invoices"),
            .response = transaction_links_response()});
}

}  // namespace

// The import route is added before the operations that share its prefix.
void register_transactions_router(Router& router, AppServices&) {
    router.group("/api/transactions")
        .post("/import", [](RequestContext& ctx) {
            const json& b = ctx.body();
            // statement_document_id is required by the schema; the other two may be absent or
            // non-string.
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
    register_transaction_operations(router);
}

}  // namespace quorvel::http
