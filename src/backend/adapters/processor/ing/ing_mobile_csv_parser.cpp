#include "adapters/processor/ing/ing_mobile_csv_parser.h"

#include "adapters/processor/csv/csv_statement.h"
#include "adapters/processor/ing/ing_fields.h"
#include "adapters/processor/text/statement_text.h"
#include "common/log.h"

namespace quorvel {
namespace {

std::string text_of(const CsvRow& row, std::string_view column) {
    return std::string(statement_text::trim(row.get_or(column, "")));
}

std::optional<BankTransaction> convert_row(const CsvRow& row) {
    const std::string account = text_of(row, "account number");
    if (account.empty() && (!text_of(row, "Initial balance").empty() || !text_of(row, "End balance").empty())) {
        log::debug("Skipping balance summary row " + std::to_string(row.row_number()));
        return std::nullopt;
    }
    const std::string book_date = text_of(row, "book date");
    if (book_date.empty()) return std::nullopt;

    const double amount = ing::parse_amount(row.get_or("amount", "0"));
    const double balance = ing::parse_balance(row.get_or("balance after transaction", "0"));
    std::string date = ing::convert_date(book_date);
    return BankTransaction(StatementFields{
        .account_number = account,
        .processing_date = std::move(date),
        .amount = amount,
        .currency = text_of(row, "currency"),
        .transaction_type = text_of(row, "transaction type"),
        .beneficiary_name = text_of(row, "counterparty's name"),
        .beneficiary_address = text_of(row, "counterparty's address"),
        .beneficiary_account = text_of(row, "counterparty's account"),
        .beneficiary_bank = text_of(row, "counterparty's bank"),
        .transaction_details = text_of(row, "transaction details"),
        .intermediate_balance = balance,
        .counterpart_cui = text_of(row, "CUI Counterparty"),
    });
}

}  // namespace

bool INGMobileCSVParser::can_parse(const std::filesystem::path& file_path) const {
    return csv_header_matches(file_path, "Error checking ING Mobile CSV format", [](const std::string& line) {
        const std::string lowered = statement_text::to_lower_ascii(line);
        return lowered.find("initial balance") != std::string::npos &&
               lowered.find("book date") != std::string::npos &&
               lowered.find("counterparty's name") != std::string::npos;
    });
}

std::vector<BankTransaction> INGMobileCSVParser::parse(const std::filesystem::path& file_path) const {
    return parse_csv_statement(file_path, {';', 2, "Invalid ING Mobile CSV format"}, convert_row);
}

}  // namespace quorvel
