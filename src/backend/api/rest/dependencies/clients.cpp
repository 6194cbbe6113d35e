/*
 * Handler factories for clients, client contracts, client projects and their documents. Each call
 * creates new repositories over the given session and moves them into the handler. The document
 * handlers also take a DocumentStore from get_document_store, rooted at the active business's
 * directory at the moment of the call. No repository object is shared between handlers, even when
 * two are built in the same factory.
 */
#include "api/rest/dependencies/clients.h"

#include "api/rest/dependencies/documents.h"
#include "persistence/repositories/client_contracts/client_contract_repository.h"
#include "persistence/repositories/client_projects/client_project_repository.h"
#include "persistence/repositories/clients/client_repository.h"

namespace quorvel::deps {
namespace {

// Each helper returns a new owned repository on every call, so a factory that calls one twice gets
// two separate objects.
std::unique_ptr<ClientRepository> clients(db::Session& s) { return std::make_unique<ClientRepository>(s); }
std::unique_ptr<ClientContractRepository> contracts(db::Session& s) {
    return std::make_unique<ClientContractRepository>(s);
}
std::unique_ptr<ClientProjectRepository> projects(db::Session& s) {
    return std::make_unique<ClientProjectRepository>(s);
}

}  // namespace

CreateClientCommandHandler get_create_client_command_handler(db::Session& s) {
    return CreateClientCommandHandler(clients(s));
}
UpdateClientCommandHandler get_update_client_command_handler(db::Session& s) {
    return UpdateClientCommandHandler(clients(s));
}
DeleteClientCommandHandler get_delete_client_command_handler(db::Session& s) {
    return DeleteClientCommandHandler(clients(s));
}
// Client queries (get, list, search) use the same single client repository shape as the commands.
GetClientQueryHandler get_get_client_query_handler(db::Session& s) { return GetClientQueryHandler(clients(s)); }
ListClientsQueryHandler get_list_clients_query_handler(db::Session& s) { return ListClientsQueryHandler(clients(s)); }
SearchClientsQueryHandler get_search_clients_query_handler(db::Session& s) {
    return SearchClientsQueryHandler(clients(s));
}

// Creating a contract is the only contract handler that also takes a client repository, a second
// and separate object on the same session.
CreateClientContractCommandHandler get_create_client_contract_command_handler(db::Session& s) {
    return CreateClientContractCommandHandler(contracts(s), clients(s));
}
UpdateClientContractCommandHandler get_update_client_contract_command_handler(db::Session& s) {
    return UpdateClientContractCommandHandler(contracts(s));
}
DeleteClientContractCommandHandler get_delete_client_contract_command_handler(db::Session& s) {
    return DeleteClientContractCommandHandler(contracts(s));
}
GetClientContractQueryHandler get_get_client_contract_query_handler(db::Session& s) {
    return GetClientContractQueryHandler(contracts(s));
}
ListClientContractsQueryHandler get_list_client_contracts_query_handler(db::Session& s) {
    return ListClientContractsQueryHandler(contracts(s));
}

// Every project handler takes only a project repository.
CreateClientProjectCommandHandler get_create_client_project_command_handler(db::Session& s) {
    return CreateClientProjectCommandHandler(projects(s));
}
UpdateClientProjectCommandHandler get_update_client_project_command_handler(db::Session& s) {
    return UpdateClientProjectCommandHandler(projects(s));
}
DeleteClientProjectCommandHandler get_delete_client_project_command_handler(db::Session& s) {
    return DeleteClientProjectCommandHandler(projects(s));
}
GetClientProjectQueryHandler get_get_client_project_query_handler(db::Session& s) {
    return GetClientProjectQueryHandler(projects(s));
}
ListClientProjectsQueryHandler get_list_client_projects_query_handler(db::Session& s) {
    return ListClientProjectsQueryHandler(projects(s));
}

// Uploads pair the document store with the owner's repository: contracts for contract documents,
// clients for client documents.
UploadContractDocumentCommandHandler get_upload_contract_document_command_handler(db::Session& s) {
    return UploadContractDocumentCommandHandler(get_document_store(s), contracts(s));
}
UploadClientDocumentCommandHandler get_upload_client_document_command_handler(db::Session& s) {
    return UploadClientDocumentCommandHandler(get_document_store(s), clients(s));
}
// Deleting a client document needs only the store, with no client or contract repository.
DeleteClientDocumentCommandHandler get_delete_client_document_command_handler(db::Session& s) {
    return DeleteClientDocumentCommandHandler(get_document_store(s));
}

}  // namespace quorvel::deps
