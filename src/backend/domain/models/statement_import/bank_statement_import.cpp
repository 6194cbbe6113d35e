/*
 * Checks and builds statement import records. The constructor stores every field, then throws if
 * the month is not "YYYY-MM" within 2000 to 2100 or the source is not "file" or "api". create
 * makes a record with no id and one shared local-time stamp for its import, creation and update
 * times.
 */
#include "domain/models/statement_import/bank_statement_import.h"

#include <algorithm>
#include <charconv>

#include "application/errors/errors.h"
#include "common/clock.h"

namespace quorvel {
namespace {

// Rejects empty text, text that does not start with a digit or minus, and any trailing character.
// Example: "07" gives 7, but "7 " and "+7" fail.
int whole_number(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        throw InvalidValueError("Invalid month_year format: invalid literal for int() with base 10: '" + text + "'");
    return value;
}

}  // namespace

void validate_month_year(const std::string& month_year) {
    // Length seven with one dash still admits texts such as "20245-1" or "-202405". The parse and
    // range checks below reject these: "-202405" has an empty year part, and 20245 is out of
    // range.
    if (month_year.size() != 7 || std::count(month_year.begin(), month_year.end(), '-') != 1)
        throw InvalidValueError("month_year must be in YYYY-MM format");
    const auto dash = month_year.find('-');
    const int year = whole_number(month_year.substr(0, dash));
    // "2024-07" gives year 2024 and month 7; a leading zero in the month is accepted.
    const int month = whole_number(month_year.substr(dash + 1));
    if (year < 2000 || year > 2100) throw InvalidValueError("Invalid month_year format: year must be between 2000 and 2100");
    if (month < 1 || month > 12) throw InvalidValueError("Invalid month_year format: month must be between 1 and 12");
}

BankStatementImport::BankStatementImport(std::optional<std::int64_t> id_, std::string iban, std::string month,
                                         std::string source, std::string type, std::optional<std::int64_t> doc_id,
                                         std::optional<std::int64_t> count, std::optional<std::string> parser,
                                         std::string imported, std::string created, std::string updated)
    : id(id_), bank_account_iban(std::move(iban)), month_year(std::move(month)), import_source(std::move(source)),
      document_type(std::move(type)), document_id(doc_id), transaction_count(count), parser_used(std::move(parser)),
      import_date(std::move(imported)), created_at(std::move(created)), updated_at(std::move(updated)) {
    // Runs after the members are moved in, so it checks the stored value. If it throws, no object
    // is constructed.
    validate_month_year(month_year);
    if (import_source != "file" && import_source != "api")
        throw InvalidValueError("import_source must be 'file' or 'api'");
}

BankStatementImport BankStatementImport::create(std::string iban, std::string month, std::string type,
                                                std::optional<std::int64_t> doc_id,
                                                std::optional<std::int64_t> count,
                                                std::optional<std::string> parser, std::string source) {
    const std::string now = now_local_iso();
    return BankStatementImport(std::nullopt, std::move(iban), std::move(month), std::move(source), std::move(type),
                               doc_id, count, std::move(parser), now, now, now);
}

}  // namespace quorvel
