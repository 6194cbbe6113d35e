/*
 * Declares the factories for client, contract, project and client-document handlers. Each is built
 * over the caller's session.
 */
#pragma once

// Handler factories of clients, their contracts and their projects.

#include "application/commands/client_contracts/create_client_contract_command.h"
#include "application/commands/client_documents/delete_client_document_command.h"
#include "application/commands/client_documents/upload_client_document_command.h"
#include "application/commands/client_documents/upload_contract_document_command.h"
#include "application/commands/client_contracts/delete_client_contract_command.h"
#include "application/commands/client_contracts/update_client_contract_command.h"
#include "application/commands/client_projects/create_client_project_command.h"
#include "application/commands/client_projects/delete_client_project_command.h"
#include "application/commands/client_projects/update_client_project_command.h"
#include "application/commands/clients/create_client_command.h"
#include "application/commands/clients/delete_client_command.h"
#include "application/commands/clients/update_client_command.h"
#include "application/queries/client_contracts/get_client_contract_query.h"
#include "application/queries/client_contracts/list_client_contracts_query.h"
#include "application/queries/client_projects/get_client_project_query.h"
#include "application/queries/client_projects/list_client_projects_query.h"
#include "application/queries/clients/get_client_query.h"
#include "application/queries/clients/list_clients_query.h"
#include "application/queries/clients/search_clients_query.h"
#include "persistence/database/session.h"

namespace quorvel::deps {

// Client handlers: create, update and delete commands, plus get, list and search queries.
CreateClientCommandHandler get_create_client_command_handler(db::Session& session);
UpdateClientCommandHandler get_update_client_command_handler(db::Session& session);
DeleteClientCommandHandler get_delete_client_command_handler(db::Session& session);
GetClientQueryHandler get_get_client_query_handler(db::Session& session);
ListClientsQueryHandler get_list_clients_query_handler(db::Session& session);
SearchClientsQueryHandler get_search_clients_query_handler(db::Session& session);

// Contract handlers, CRUD-shaped apart from search, which contracts do not offer.
CreateClientContractCommandHandler get_create_client_contract_command_handler(db::Session& session);
UpdateClientContractCommandHandler get_update_client_contract_command_handler(db::Session& session);
DeleteClientContractCommandHandler get_delete_client_contract_command_handler(db::Session& session);
GetClientContractQueryHandler get_get_client_contract_query_handler(db::Session& session);
ListClientContractsQueryHandler get_list_client_contracts_query_handler(db::Session& session);

// Project handlers follow the same five-handler pattern as contracts.
CreateClientProjectCommandHandler get_create_client_project_command_handler(db::Session& session);
UpdateClientProjectCommandHandler get_update_client_project_command_handler(db::Session& session);
DeleteClientProjectCommandHandler get_delete_client_project_command_handler(db::Session& session);
GetClientProjectQueryHandler get_get_client_project_query_handler(db::Session& session);
ListClientProjectsQueryHandler get_list_client_projects_query_handler(db::Session& session);

// The document handlers also reach the file store under the active business directory.
UploadContractDocumentCommandHandler get_upload_contract_document_command_handler(db::Session& session);
UploadClientDocumentCommandHandler get_upload_client_document_command_handler(db::Session& session);
DeleteClientDocumentCommandHandler get_delete_client_document_command_handler(db::Session& session);

}  // namespace quorvel::deps
