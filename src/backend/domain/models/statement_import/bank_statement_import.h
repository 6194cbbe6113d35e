#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// One statement document recorded for a bank account, month and document format.
struct BankStatementImport {
    // Throws InvalidValueError when the month or the source breaks the rules.
    BankStatementImport(std::optional<std::int64_t> id, std::string bank_account_iban, std::string month_year,
                        std::string import_source, std::string document_type, std::optional<std::int64_t> document_id,
                        std::optional<std::int64_t> transaction_count, std::optional<std::string> parser_used,
                        std::string import_date, std::string created_at = {}, std::string updated_at = {});

    // A new record stamped with the current local time.
    static BankStatementImport create(std::string bank_account_iban, std::string month_year, std::string document_type,
                                      std::optional<std::int64_t> document_id,
                                      std::optional<std::int64_t> transaction_count,
                                      std::optional<std::string> parser_used, std::string import_source = "file");

    std::optional<std::int64_t> id;
    std::string bank_account_iban;
    std::string month_year;
    std::string import_source;
    std::string document_type;
    std::optional<std::int64_t> document_id;
    std::optional<std::int64_t> transaction_count;
    std::optional<std::string> parser_used;
    std::string import_date;
    std::string created_at;
    std::string updated_at;
};

// Throws InvalidValueError unless the text is a "YYYY-MM" month of 2000 to 2100.
void validate_month_year(const std::string& month_year);

// The statement month of a date text: its first seven characters.
inline std::string extract_month_year(std::string_view date) { return std::string(date.substr(0, 7)); }

}  // namespace quorvel
