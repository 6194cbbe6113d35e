#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/models/statement_import/bank_statement_import.h"

namespace quorvel {

// Writes are not committed here: the request's session commits them.
class IBankStatementImportRepository {
public:
    virtual ~IBankStatementImportRepository() = default;
    // Inserts, or overwrites the row of the same account, month and document type.
    virtual BankStatementImport upsert(const BankStatementImport& record) = 0;
    virtual BankStatementImport save(const BankStatementImport& record) { return upsert(record); }
    virtual std::optional<BankStatementImport> get_by_id(std::int64_t id) = 0;
    virtual std::vector<BankStatementImport> list_for_account_month(const std::string& iban,
                                                                    const std::string& month_year) = 0;
    // Every account's rows of one "YYYY-MM" month, in the order they were stored.
    virtual std::vector<BankStatementImport> list_for_month(const std::string& month_year) = 0;
    // Rows from the current month minus `months` on, newest month first.
    virtual std::vector<BankStatementImport> list_recent_imports(int months = 24, int limit = 5000) = 0;
    virtual bool remove(std::int64_t id) = 0;
    // Whether any import row still names the document.
    virtual bool is_document_referenced(std::int64_t document_id) = 0;
    // Every import row that names the document.
    virtual std::vector<BankStatementImport> list_for_document(std::int64_t document_id) = 0;
};

}  // namespace quorvel
