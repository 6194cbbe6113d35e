#include "adapters/processor/ing/ing_csv_parser.h"

#include "adapters/processor/csv/csv_statement.h"
#include "adapters/processor/ing/ing_fields.h"
#include "adapters/processor/text/statement_text.h"

namespace quorvel {
namespace {

std::string text_of(const CsvRow& row, std::string_view column) {
    return std::string(statement_text::trim(row.get_or(column, "")));
}

BankTransaction convert_row(const CsvRow& row) {
    const double amount = ing::parse_amount(row.get_or("suma", "0"));
    const double balance = ing::parse_balance(row.get_or("sold intermediar", "0"));
    std::string date = ing::convert_date(statement_text::trim(row.get_or("data procesarii", "")));
    return BankTransaction(StatementFields{
        .account_number = text_of(row, "numar cont"),
        .processing_date = std::move(date),
        .amount = amount,
        .currency = text_of(row, "valuta"),
        // The export's header really has a trailing blank in this name.
        .transaction_type = text_of(row, "tip tranzactie "),
        .beneficiary_name = text_of(row, "nume beneficiar/ordonator"),
        .beneficiary_address = text_of(row, "adresa beneficiar/ordonator"),
        .beneficiary_account = text_of(row, "cont beneficiar/ordonator"),
        .beneficiary_bank = text_of(row, "banca beneficiar/ordonator"),
        .transaction_details = text_of(row, "detalii tranzactie"),
        .intermediate_balance = balance,
        .counterpart_cui = text_of(row, "CUI Contrapartida"),
    });
}

}  // namespace

bool INGCSVParser::can_parse(const std::filesystem::path& file_path) const {
    return csv_header_matches(file_path, "Error checking ING CSV format", [](const std::string& line) {
        const std::string lowered = statement_text::to_lower_ascii(line);
        return lowered.find("numar cont") != std::string::npos &&
               lowered.find("sold intermediar") != std::string::npos &&
               lowered.find("data procesarii") != std::string::npos;
    });
}

std::vector<BankTransaction> INGCSVParser::parse(const std::filesystem::path& file_path) const {
    return parse_csv_statement(file_path, {';', 2, "Invalid ING CSV format"},
                               [](const CsvRow& row) -> std::optional<BankTransaction> { return convert_row(row); });
}

}  // namespace quorvel
