#include "api/rest/routers/client_documents_routes.h"

#include <httplib.h>

#include <cstdio>

#include "api/rest/dependencies/dependencies.h"
#include "api/rest/schemas/document_responses.h"
#include "application/queries/documents/document_dto.h"

namespace quorvel::http {
namespace {

struct Upload {
    std::string filename;
    FileContent content;
};

// The one file of the form field "file"; a form without it fails validation like a missing field.
Upload uploaded_file(const RequestContext& ctx) {
    const UploadedFile* part = ctx.raw().is_multipart_form_data() ? ctx.upload("file") : nullptr;
    if (!part) throw RequestValidationError({{"missing", json::array({"body", "file"}), "Field required", nullptr}});
    return {part->filename.empty() ? "unnamed" : part->filename, part->content()};
}

json document_json(const Document& doc) { return DocumentDTO::from_document(doc).to_response(); }

json document_list(DocumentStore store, DocumentCategory category, int64_t entity_id) {
    json out = json::array();
    for (const auto& doc : store.list_documents_for_entity(category, std::to_string(entity_id)))
        out.push_back(document_json(doc));
    return out;
}

// A quoted ASCII name for every client, and the exact name in RFC 5987 form when it is not plain ASCII.
std::string content_disposition(const std::string& filename) {
    std::string plain;
    bool ascii = true;
    for (unsigned char c : filename) {
        if (c >= 0x80) ascii = false;
        plain += (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') ? '_' : static_cast<char>(c);
    }
    std::string header = "attachment; filename=\"" + plain + "\"";
    if (!ascii) {
        std::string encoded;
        for (unsigned char c : filename) {
            if (std::isalnum(c) || std::string_view("!#$&+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos) {
                encoded += static_cast<char>(c);
            } else {
                char buf[4];
                std::snprintf(buf, sizeof buf, "%%%02X", c);
                encoded += buf;
            }
        }
        header += "; filename*=UTF-8''" + encoded;
    }
    return header;
}

Response download(RequestContext& ctx) {
    auto [doc, content] = deps::get_document_store(ctx.session()).retrieve_document(ctx.path_int("document_id"));
    Response r = Response::bytes(std::move(content), doc.mime_type);
    r.header("Content-Disposition", content_disposition(doc.filename));
    return r;
}

void remove_document(RequestContext& ctx) {
    deps::get_delete_client_document_command_handler(ctx.session()).handle({ctx.path_int("document_id")});
}

RouteOptions upload_options() {
    return {.response = document_response(), .multipart = {FormField::file("file")}};
}

}  // namespace

void add_contract_document_routes(RouteGroup& group) {
    const std::string base = "/{client_id:int}/contracts/{contract_id:int}/documents";
    group
        .post(base, [](RequestContext& ctx) {
            auto upload = uploaded_file(ctx);
            UploadContractDocumentCommand cmd{ctx.path_int("client_id"), ctx.path_int("contract_id"),
                                              std::move(upload.filename), std::move(upload.content)};
            return document_json(deps::get_upload_contract_document_command_handler(ctx.session()).handle(cmd));
        }, upload_options())
        .get(base, [](RequestContext& ctx) {
            return document_list(deps::get_document_store(ctx.session()), DocumentCategory::CONTRACT,
                                 ctx.path_int("contract_id"));
        }, {.response = document_list_response()})
        .get(base + "/{document_id:int}/download", download)
        .del(base + "/{document_id:int}", remove_document);
}

void add_client_document_routes(RouteGroup& group) {
    const std::string base = "/{client_id:int}/documents";
    group
        .post(base, [](RequestContext& ctx) {
            auto upload = uploaded_file(ctx);
            UploadClientDocumentCommand cmd{ctx.path_int("client_id"), std::move(upload.filename),
                                            std::move(upload.content)};
            return document_json(deps::get_upload_client_document_command_handler(ctx.session()).handle(cmd));
        }, upload_options())
        .get(base, [](RequestContext& ctx) {
            return document_list(deps::get_document_store(ctx.session()), DocumentCategory::CLIENT,
                                 ctx.path_int("client_id"));
        }, {.response = document_list_response()})
        .get(base + "/{document_id:int}/download", download)
        .del(base + "/{document_id:int}", remove_document);
}

}  // namespace quorvel::http
