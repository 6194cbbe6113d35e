#include "adapters/processor/ing/ing_csv_parser.h"

#include <memory>

#include "adapters/processor/csv/csv_statement.h"
#include "adapters/processor/ing/ing_fields.h"
#include "adapters/processor/text/statement_text.h"

namespace quorvel {
namespace {

constexpr CsvStatementDialect kDialect{';', 2, "Invalid ING CSV format"};

// The columns of one file, looked up once; the row's date is written into date_.
class RowConverter {
public:
    explicit RowConverter(const CsvHeader& header)
        : amount_(header.column("suma")),
          balance_(header.column("sold intermediar")),
          date_column_(header.column("data procesarii")),
          account_(header.column("numar cont")),
          currency_(header.column("valuta")),
          // The export's header really has a trailing blank in this name.
          type_(header.column("tip tranzactie ")),
          name_(header.column("nume beneficiar/ordonator")),
          address_(header.column("adresa beneficiar/ordonator")),
          iban_(header.column("cont beneficiar/ordonator")),
          bank_(header.column("banca beneficiar/ordonator")),
          details_(header.column("detalii tranzactie")),
          cui_(header.column("CUI Contrapartida")) {}

    // Reads the columns in the order the messages of a bad row depend on: amount, balance, date,
    // then the texts.
    bool operator()(const CsvRow& row, StatementFieldsView& out) {
        out.amount = ing::parse_amount(row.get_or(amount_, "0"));
        out.intermediate_balance = ing::parse_balance(row.get_or(balance_, "0"));
        ing::convert_date_into(statement_text::trim(row.get_or(date_column_, "")), date_);
        out.processing_date = std::string_view(date_, 10);
        out.account_number = text_of(row, account_);
        out.currency = text_of(row, currency_);
        out.transaction_type = text_of(row, type_);
        out.beneficiary_name = text_of(row, name_);
        out.beneficiary_address = text_of(row, address_);
        out.beneficiary_account = text_of(row, iban_);
        out.beneficiary_bank = text_of(row, bank_);
        out.transaction_details = text_of(row, details_);
        out.counterpart_cui = text_of(row, cui_);
        return true;
    }

private:
    static std::string_view text_of(const CsvRow& row, const CsvColumn& column) {
        return statement_text::trim(row.get_or(column, ""));
    }

    CsvColumn amount_, balance_, date_column_, account_, currency_, type_, name_, address_, iban_, bank_, details_,
        cui_;
    char date_[10] = {};
};

// std::function copies its target: the converter lives behind a pointer, so the date a row
// points to stays where it was written.
CsvRowConverter make_converter(const CsvHeader& header) {
    auto converter = std::make_shared<RowConverter>(header);
    return [converter](const CsvRow& row, StatementFieldsView& out) { return (*converter)(row, out); };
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
    return parse_csv_statement(file_path, kDialect, make_converter);
}

void INGCSVParser::parse_rows(const std::filesystem::path& file_path, const StatementRowSink& sink) const {
    parse_csv_statement_rows(file_path, kDialect, make_converter, sink);
}

}  // namespace quorvel
