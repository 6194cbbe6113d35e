#include "adapters/processor/revolut/revolut_csv_parser.h"

#include "adapters/processor/csv/csv_statement.h"
#include "adapters/processor/text/statement_text.h"

namespace quorvel {
namespace {

std::string text_of(const CsvRow& row, std::string_view column) {
    return std::string(statement_text::trim(row.get_or(column, "")));
}

// Read exactly as written: "." decimal point, no comma conversion, empty is not a number.
double number_of(const CsvRow& row, std::string_view column) {
    const auto text = row.get(column);
    if (!text) return 0.0;
    const auto value = statement_text::parse_decimal(*text);
    if (!value) {
        throw statement_text::RowError("Invalid " + std::string(column) + " value: '" + std::string(*text) + "'");
    }
    return *value;
}

std::optional<BankTransaction> convert_row(const CsvRow& row) {
    std::string completed = text_of(row, "Date completed (UTC)");
    if (completed.empty()) return std::nullopt;  // still pending
    const double amount = number_of(row, "Total amount");
    const double balance = number_of(row, "Balance");
    return BankTransaction(StatementFields{
        .account_number = "",
        .processing_date = std::move(completed),
        .amount = amount,
        .currency = text_of(row, "Payment currency"),
        .transaction_type = text_of(row, "Type"),
        .beneficiary_name = text_of(row, "Description"),
        .beneficiary_address = "",
        .beneficiary_account = text_of(row, "Beneficiary IBAN"),
        .beneficiary_bank = "",
        .transaction_details = text_of(row, "Reference"),
        .intermediate_balance = balance,
        .counterpart_cui = text_of(row, "CUI Counterparty"),
    });
}

}  // namespace

bool RevolutCSVParser::can_parse(const std::filesystem::path& file_path) const {
    return csv_header_matches(file_path, "Error checking Revolut CSV format", [](const std::string& line) {
        for (auto column : kColumns) {
            if (line.find(column) == std::string::npos) return false;
        }
        return true;
    });
}

std::vector<BankTransaction> RevolutCSVParser::parse(const std::filesystem::path& file_path) const {
    return parse_csv_statement(file_path, {',', 0, "Invalid Revolut CSV format"}, convert_row);
}

}  // namespace quorvel
