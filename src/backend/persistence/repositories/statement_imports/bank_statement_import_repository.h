/*
 * Declares the statement-import repository over a db::Session it borrows, which must outlive the
 * repository.
 */
#pragma once

#include "domain/interfaces/i_bank_statement_import_repository.h"
#include "persistence/database/session.h"

namespace quorvel {

class BankStatementImportRepository : public IBankStatementImportRepository {
public:
    explicit BankStatementImportRepository(db::Session& session) : session_(session) {}

    BankStatementImport upsert(const BankStatementImport& record) override;
    std::optional<BankStatementImport> get_by_id(std::int64_t id) override;
    std::vector<BankStatementImport> list_for_month(const std::string& month_year) override;
    std::vector<BankStatementImport> list_for_account_month(const std::string& iban,
                                                            const std::string& month_year) override;
    // Default arguments follow the static type of the call: a call through
    // IBankStatementImportRepository takes that interface's defaults, not these 24 months and 5000
    // rows.
    std::vector<BankStatementImport> list_recent_imports(int months = 24, int limit = 5000) override;
    bool remove(std::int64_t id) override;
    bool is_document_referenced(std::int64_t document_id) override;
    std::vector<BankStatementImport> list_for_document(std::int64_t document_id) override;

private:
    // Held by reference and never owned; every method prepares its statements on it.
    db::Session& session_;
};

}  // namespace quorvel
