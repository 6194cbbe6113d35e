/*
 * Declares the statement import queries and their handlers. Each handler owns its repositories
 * through unique_ptr, and the PDF handler also holds a DocumentStore by value. The overview
 * handler needs account, import and document repositories together.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "application/queries/statement_imports/import_status_dto.h"
#include "application/stores/document_store.h"
#include "domain/interfaces/i_bank_account_repository.h"
#include "domain/interfaces/i_bank_statement_import_repository.h"
#include "domain/interfaces/i_document_repository.h"

namespace quorvel {

struct ListStatementImportsQuery {
    // Used both as the number of months the overview lists and as the range passed to
    // list_recent_imports.
    int months = 24;
};

// Months newest first, each with one status per active bank account.
struct StatementImportsOverviewDTO {
    // A vector of pairs rather than a map, so months keep the newest-first order that
    // recent_months gives them.
    std::vector<std::pair<std::string, std::vector<ImportStatusDTO>>> imports_by_month;
    json to_dict() const;
};

class ListStatementImportsQueryHandler {
public:
    ListStatementImportsQueryHandler(std::unique_ptr<IBankAccountRepository> accounts,
                                     std::unique_ptr<IBankStatementImportRepository> imports,
                                     std::unique_ptr<IDocumentRepository> documents)
        : accounts_(std::move(accounts)), imports_(std::move(imports)), documents_(std::move(documents)) {}

    StatementImportsOverviewDTO handle(const ListStatementImportsQuery& query);

private:
    // Read to find which accounts get a status in every month of the overview.
    std::unique_ptr<IBankAccountRepository> accounts_;
    std::unique_ptr<IBankStatementImportRepository> imports_;
    std::unique_ptr<IDocumentRepository> documents_;
};

// The current local month and the months before it, `months` in all, newest first.
std::vector<std::string> recent_months(int months);

// month_year is passed to the repository unchanged. It should use the "YYYY-MM" text form, the
// form against which the overview matches rows.
struct GetImportStatusQuery {
    std::string bank_account_iban;
    std::string month_year;
};

// Reports only the month's transaction import; the status it returns has no slots.
class GetImportStatusQueryHandler {
public:
    explicit GetImportStatusQueryHandler(std::unique_ptr<IBankStatementImportRepository> imports)
        : imports_(std::move(imports)) {}

    ImportStatusDTO handle(const GetImportStatusQuery& query);

private:
    std::unique_ptr<IBankStatementImportRepository> imports_;
};

struct GetStatementPdfQuery {
    // An id that finds no import row is answered with 404.
    std::int64_t import_id = 0;
};

struct StatementPdfDTO {
    std::string filename;
    std::string content;
};

// Failures are answered as they are: HttpError with the status and message to show.
class GetStatementPdfQueryHandler {
public:
    GetStatementPdfQueryHandler(std::unique_ptr<IBankStatementImportRepository> imports, DocumentStore store)
        : imports_(std::move(imports)), store_(std::move(store)) {}

    StatementPdfDTO handle(const GetStatementPdfQuery& query);

private:
    std::unique_ptr<IBankStatementImportRepository> imports_;
    // Held by value; it serves both the document record lookup and the retrieval of its content.
    DocumentStore store_;
};

}  // namespace quorvel
