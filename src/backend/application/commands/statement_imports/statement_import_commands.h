/*
 * Declares the commands, the result and the handlers for deleting statement imports. Each handler
 * owns its repositories through unique_ptr and holds a DocumentStore by value, all moved in at
 * construction. A month removal answers with RemoveStatementImportResultDTO, serialised by
 * to_dict; a PDF removal returns nothing and reports problems only by throwing.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "application/stores/document_store.h"
#include "common/json.h"
#include "domain/interfaces/i_bank_statement_import_repository.h"
#include "domain/interfaces/i_transaction_repository.h"

namespace quorvel {

struct RemoveStatementImportCommand {
    std::int64_t import_id = 0;
};

struct RemoveStatementImportResultDTO {
    std::int64_t import_id = 0;
    std::string month_year;
    std::string bank_account_iban;
    // The count returned by the transaction repository's deletion for the account and month.
    std::int64_t transactions_deleted = 0;
    // The handler never sets this, so it is true in every returned result.
    bool success = true;

    json to_dict() const;
};

// Removes a whole month of one account: its transactions, every import row and their documents.
class RemoveStatementImportCommandHandler {
public:
    RemoveStatementImportCommandHandler(std::unique_ptr<IBankStatementImportRepository> imports,
                                        std::unique_ptr<ITransactionRepository> transactions, DocumentStore store)
        : imports_(std::move(imports)), transactions_(std::move(transactions)), store_(std::move(store)) {}

    RemoveStatementImportResultDTO handle(const RemoveStatementImportCommand& command);

private:
    std::unique_ptr<IBankStatementImportRepository> imports_;
    std::unique_ptr<ITransactionRepository> transactions_;
    DocumentStore store_;
};

struct DeleteStatementPDFCommand {
    std::int64_t import_id = 0;
};

// Empties only the month's PDF slot.
class DeleteStatementPDFCommandHandler {
public:
    DeleteStatementPDFCommandHandler(std::unique_ptr<IBankStatementImportRepository> imports, DocumentStore store)
        : imports_(std::move(imports)), store_(std::move(store)) {}

    void handle(const DeleteStatementPDFCommand& command);

private:
    std::unique_ptr<IBankStatementImportRepository> imports_;
    DocumentStore store_;
};

}  // namespace quorvel
