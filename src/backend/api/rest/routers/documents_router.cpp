/*
 * Registers the "/api/documents" routes: a paged listing that can leave out some categories or
 * filter for an invoice, a lookup by SHA-256 file hash, and a download by document id. Query
 * defaults and ranges are enforced by the route options before a handler runs. The list and hash
 * handlers log unexpected exceptions and rethrow them, so the route's internal_error_detail
 * decides what the client sees.
 */
#include "api/rest/dependencies/dependencies.h"
#include "api/rest/routers/document_download.h"
#include "api/rest/routers/routers.h"
#include "api/rest/schemas/document_responses.h"
#include "common/log.h"

namespace quorvel::http {
namespace {

// Comma-separated category values; blanks trimmed, unknown names ignored.
std::vector<DocumentCategory> parse_exclude(const json& value) {
    std::vector<DocumentCategory> out;
    // A missing or non-string value excludes nothing.
    if (!value.is_string()) return out;
    const std::string text = value.get<std::string>();
    size_t start = 0;
    // Using <= lets a trailing comma produce a final empty piece that is then dropped. For
    // example, "x, ,y," gives "x", "", "y" and "", and only known names are kept.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const auto first = name.find_first_not_of(" \t");
        const auto last = name.find_last_not_of(" \t");
        // Keeps the span from the first to the last non-blank character. A piece of only blanks
        // becomes "".
        name = first == std::string::npos ? "" : name.substr(first, last - first + 1);
        if (auto c = document_category_from_value(name)) out.push_back(*c);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

void require_sha256_hex(const std::string& value) {
    // Exactly 64 hex digits, in either case.
    const bool ok = value.size() == 64 && value.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    if (!ok)
        throw RequestValidationError({{"string_pattern_mismatch", json::array({"path", "file_hash"}),
                                       "String should match pattern '^[a-fA-F0-9]{64}$'", value}});
}

}  // namespace

void register_documents_router(Router& router, AppServices&) {
    router.group("/api/documents")
        .get("", [](RequestContext& ctx) {
            try {
                const json& q = ctx.query();
                // limit defaults to 100 within 1 to 1000, and offset defaults to 0 and is at least
                // 0. So both reads find an integer.
                ListDocumentsQuery query{q["limit"].get<int>(), q["offset"].get<int>(), parse_exclude(q["exclude"]),
                                         q["for_invoice"].is_string()
                                             ? std::optional<std::string>(q["for_invoice"].get<std::string>())
                                             : std::nullopt};
                json list = json::array();
                for (const auto& dto : deps::get_list_documents_query_handler(ctx.session()).handle(query))
                    list.push_back(dto.to_response());
                return list;
            } catch (const std::exception& e) {
                log::error(std::string("Error listing documents: ") + e.what());
                throw;
            }
        }, {.query = {Field::integer("limit").optional(100).between(1, 1000),
                      Field::integer("offset").optional(0).at_least(0), Field::string("exclude").optional(),
                      Field::string("for_invoice").optional()},
            .errors = {.internal_error_detail = "Failed to list documents"},
            .response = document_list_response()})
        .get("/by-hash/{file_hash}", [](RequestContext& ctx) {
            // Checked before the try, so a malformed hash is answered as a validation error and is
            // never logged.
            require_sha256_hex(ctx.path_str("file_hash"));
            try {
                return deps::get_get_document_by_hash_query_handler(ctx.session())
                    .handle({ctx.path_str("file_hash")})
                    .to_response();
            } catch (const AppError&) {
                throw;
            } catch (const std::exception& e) {
                log::error(std::string("Error finding document by hash: ") + e.what());
                throw;
            }
        }, {.errors = {.internal_error_detail = "Failed to find document"}, .response = document_response()})
        .get("/{document_id:int}/download", [](RequestContext& ctx) {
            // The document is looked up by id alone, without an owner.
            return document_download(
                deps::get_download_document_query_handler(ctx.session()).handle({ctx.path_int("document_id")}));
        });
}

}  // namespace quorvel::http
