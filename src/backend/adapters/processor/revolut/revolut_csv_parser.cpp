/*
 * Reads Revolut account statements through the shared CSV statement code. can_parse looks for
 * every expected column name in the file's header line. parse and parse_rows hand the file to the
 * CSV reader with a comma dialect and a converter factory. The factory resolves the needed columns
 * once per header, and its converter maps each row onto the statement fields, leaving out rows
 * with no completion date.
 */
#include "adapters/processor/revolut/revolut_csv_parser.h"

#include "adapters/processor/csv/csv_statement.h"
#include "adapters/processor/text/statement_text.h"

namespace quorvel {
namespace {

constexpr CsvStatementDialect kDialect{',', 0, "Invalid Revolut CSV format"};

// A cell the row lacks reads as empty, and Unicode blanks are trimmed from both ends.
std::string_view text_of(const CsvRow& row, const CsvColumn& column) {
    return statement_text::trim(row.get_or(column, ""));
}

// Read exactly as written: "." decimal point, no comma conversion, empty is not a number.
double number_of(const CsvRow& row, const CsvColumn& column) {
    // A cell that get does not return gives an amount of 0.0. Any text parse_decimal refuses, such
    // as "1,50", throws RowError, so that row is dropped.
    const auto text = row.get(column);
    if (!text) return 0.0;
    const auto value = statement_text::parse_decimal(*text);
    if (!value) {
        throw statement_text::RowError("Invalid " + std::string(column.name) + " value: '" + std::string(*text) +
                                       "'");
    }
    return *value;
}

struct Columns {
    explicit Columns(const CsvHeader& header)
        : completed(header.column("Date completed (UTC)")),
          total(header.column("Total amount")),
          balance(header.column("Balance")),
          currency(header.column("Payment currency")),
          type(header.column("Type")),
          description(header.column("Description")),
          iban(header.column("Beneficiary IBAN")),
          reference(header.column("Reference")),
          cui(header.column("CUI Counterparty")) {}

    CsvColumn completed, total, balance, currency, type, description, iban, reference, cui;
};

CsvRowConverter make_converter(const CsvHeader& header) {
    // The columns are resolved once when the converter is made and captured by value, so each row
    // is read by resolved column rather than by name.
    return [columns = Columns(header)](const CsvRow& row, StatementFieldsView& out) {
        const std::string_view completed = text_of(row, columns.completed);
        if (completed.empty()) return false;  // still pending
        out.amount = number_of(row, columns.total);
        out.intermediate_balance = number_of(row, columns.balance);
        // The statement has no account number, beneficiary address or bank columns, so these
        // fields are set empty.
        out.account_number = {};
        out.processing_date = completed;
        out.currency = text_of(row, columns.currency);
        out.transaction_type = text_of(row, columns.type);
        out.beneficiary_name = text_of(row, columns.description);
        out.beneficiary_address = {};
        out.beneficiary_account = text_of(row, columns.iban);
        out.beneficiary_bank = {};
        out.transaction_details = text_of(row, columns.reference);
        out.counterpart_cui = text_of(row, columns.cui);
        return true;
    };
}

}  // namespace

bool RevolutCSVParser::can_parse(const std::filesystem::path& file_path) const {
    return csv_header_matches(file_path, "Error checking Revolut CSV format", [](const std::string& line) {
        // Each name is searched as a substring anywhere in the first line, so column order and
        // extra columns do not matter.
        for (auto column : kColumns) {
            if (line.find(column) == std::string::npos) return false;
        }
        return true;
    });
}

std::vector<BankTransaction> RevolutCSVParser::parse(const std::filesystem::path& file_path) const {
    return parse_csv_statement(file_path, kDialect, make_converter);
}

void RevolutCSVParser::parse_rows(const std::filesystem::path& file_path, const StatementRowSink& sink) const {
    parse_csv_statement_rows(file_path, kDialect, make_converter, sink);
}

}  // namespace quorvel
