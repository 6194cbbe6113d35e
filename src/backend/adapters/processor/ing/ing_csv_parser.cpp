#include "adapters/processor/ing/ing_csv_parser.h"

#include <memory>

#include "adapters/processor/csv/csv_statement.h"
#include "adapters/processor/ing/ing_fields.h"
#include "adapters/processor/ing/ing_text_columns.h"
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
          // The export's header really has a trailing blank in "tip tranzactie ".
          texts_(header, {"valuta", "tip tranzactie ", "nume beneficiar/ordonator", "adresa beneficiar/ordonator",
                          "cont beneficiar/ordonator", "banca beneficiar/ordonator", "detalii tranzactie",
                          "CUI Contrapartida"}) {}

    // Reads the columns in the order the messages of a bad row depend on: amount, balance, date,
    // then the texts.
    bool operator()(const CsvRow& row, StatementFieldsView& out) {
        out.amount = ing::parse_amount(row.get_or(amount_, "0"));
        out.intermediate_balance = ing::parse_balance(row.get_or(balance_, "0"));
        ing::convert_date_into(statement_text::trim(row.get_or(date_column_, "")), date_);
        out.processing_date = std::string_view(date_, 10);
        out.account_number = ing::TextColumns::text_of(row, account_);
        texts_.fill(row, out);
        return true;
    }

private:
    CsvColumn amount_, balance_, date_column_, account_;
    ing::TextColumns texts_;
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
