/*
 * Registers upload, list, download and delete routes for files that belong to one client or to one
 * contract. Each route is mounted under a group the caller passes in. Uploads take the multipart
 * "file" field and pass its name and bytes to an upload handler, which returns a Document. That
 * Document is then turned into JSON through DocumentDTO. Listing reads the document store by
 * category and by the entity id as text. Download and delete are template instances chosen by an
 * owner function, so the same code serves both kinds of owner.
 */
#include "api/rest/routers/client_documents_routes.h"

#include <httplib.h>

#include "api/rest/dependencies/dependencies.h"
#include "api/rest/routers/document_download.h"
#include "api/rest/routers/uploaded_file.h"
#include "api/rest/schemas/document_responses.h"
#include "application/queries/documents/document_dto.h"

namespace quorvel::http {
namespace {

json document_json(const Document& doc) { return DocumentDTO::from_document(doc).to_response(); }

// The entity id is turned into text because the store looks entities up by a string key, e.g. 42
// becomes "42".
json document_list(DocumentStore store, DocumentCategory category, int64_t entity_id) {
    json out = json::array();
    for (const auto& doc : store.list_documents_for_entity(category, std::to_string(entity_id)))
        out.push_back(document_json(doc));
    return out;
}

// The download and delete paths name the document's owner: another owner's document is not found.
DocumentOwner client_owner(const RequestContext& ctx) {
    return {DocumentCategory::CLIENT, std::to_string(ctx.path_int("client_id"))};
}
DocumentOwner contract_owner(const RequestContext& ctx) {
    return {DocumentCategory::CONTRACT, std::to_string(ctx.path_int("contract_id"))};
}

// The owner function is a template argument, so download<client_owner> and
// download<contract_owner> are separate handlers that share one body.
template <DocumentOwner (*Owner)(const RequestContext&)>
Response download(RequestContext& ctx) {
    return document_download(
        deps::get_download_document_query_handler(ctx.session()).handle({ctx.path_int("document_id"), Owner(ctx)}));
}

template <DocumentOwner (*Owner)(const RequestContext&)>
void remove_document(RequestContext& ctx) {
    deps::get_delete_client_document_command_handler(ctx.session()).handle({ctx.path_int("document_id"), Owner(ctx)});
}

// Shared by both upload routes. It expects the multipart form to hold a file field named "file".
RouteOptions upload_options() {
    return {.response = document_response(), .multipart = {FormField::file("file")}};
}

}  // namespace

void add_contract_document_routes(RouteGroup& group) {
    // The path holds both ids. The contract id picks the documents, and the client id is part of
    // the URL the router matches.
    const std::string base = "/{client_id:int}/contracts/{contract_id:int}/documents";
    group
        .post(base, [](RequestContext& ctx) {
            // Moves the filename and content into the command, so upload is not used again after
            // this.
            auto upload = uploaded_file(ctx);
            UploadContractDocumentCommand cmd{ctx.path_int("client_id"), ctx.path_int("contract_id"),
                                              std::move(upload.filename), std::move(upload.content)};
            return document_json(deps::get_upload_contract_document_command_handler(ctx.session()).handle(cmd));
        }, upload_options())
        .get(base, [](RequestContext& ctx) {
            // Lists only the documents filed under CONTRACT for the contract id in the path.
            return document_list(deps::get_document_store(ctx.session()), DocumentCategory::CONTRACT,
                                 ctx.path_int("contract_id"));
        }, {.response = document_list_response()})
        .get(base + "/{document_id:int}/download", download<contract_owner>)
        .del(base + "/{document_id:int}", remove_document<contract_owner>);
}

// Same shape as the contract routes, with one id level less, and documents filed under CLIENT.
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
        .get(base + "/{document_id:int}/download", download<client_owner>)
        .del(base + "/{document_id:int}", remove_document<client_owner>);
}

}  // namespace quorvel::http
