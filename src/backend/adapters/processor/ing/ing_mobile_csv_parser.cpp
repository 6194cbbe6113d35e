/*
 * Reads ING mobile CSV exports. can_parse recognises one by three names anywhere in its lowered
 * first line, and parse and parse_rows give the shared CSV statement reader the ";" dialect and a
 * factory that builds one RowConverter per file. The converter skips balance summary rows and rows
 * without a book date, then fills the row view from the amount, balance, date, account and text
 * columns. Each date is written into the converter's own buffer, and make_converter keeps that
 * buffer at one address across copies.
 */
#include "adapters/processor/ing/ing_mobile_csv_parser.h"

#include <memory>

#include "adapters/processor/csv/csv_statement.h"
#include "adapters/processor/ing/ing_fields.h"
#include "adapters/processor/ing/ing_text_columns.h"
#include "adapters/processor/text/statement_text.h"
#include "common/log.h"

namespace quorvel {
namespace {

// The first data record is numbered 2 in log messages.
constexpr CsvStatementDialect kDialect{';', 2, "Invalid ING Mobile CSV format"};

// The columns of one file, looked up once; the row's date is written into date_.
class RowConverter {
public:
    explicit RowConverter(const CsvHeader& header)
        : account_(header.column("account number")),
          initial_(header.column("Initial balance")),
          end_(header.column("End balance")),
          book_date_(header.column("book date")),
          amount_(header.column("amount")),
          balance_(header.column("balance after transaction")),
          texts_(header, {"currency", "transaction type", "counterparty's name", "counterparty's address",
                          "counterparty's account", "counterparty's bank", "transaction details", "CUI Counterparty"}) {}

    // Reads the columns in the order the messages of a bad row depend on.
    bool operator()(const CsvRow& row, StatementFieldsView& out) {
        const std::string_view account = text_of(row, account_);
        // A row with no account number but with an initial or end balance is taken as a summary:
        // it is logged at debug level and never reaches the sink.
        if (account.empty() && (!text_of(row, initial_).empty() || !text_of(row, end_).empty())) {
            log::debug("Skipping balance summary row " + std::to_string(row.row_number()));
            return false;
        }
        const std::string_view book_date = text_of(row, book_date_);
        // A row without a book date is dropped silently, before its amount or date can raise an
        // error.
        if (book_date.empty()) return false;

        out.amount = ing::parse_amount(row.get_or(amount_, "0"));
        out.intermediate_balance = ing::parse_balance(row.get_or(balance_, "0"));
        // date_ holds only the latest row's date, so processing_date stays valid until the next
        // record, as the converter contract allows.
        ing::convert_date_into(book_date, date_);
        out.processing_date = std::string_view(date_, 10);
        out.account_number = account;
        texts_.fill(row, out);
        return true;
    }

private:
    static std::string_view text_of(const CsvRow& row, const CsvColumn& column) {
        return ing::TextColumns::text_of(row, column);
    }

    CsvColumn account_, initial_, end_, book_date_, amount_, balance_;
    ing::TextColumns texts_;
    char date_[10] = {};
};

CsvRowConverter make_converter(const CsvHeader& header) {
    // The shared pointer keeps every copy of the std::function on the same RowConverter, so the
    // view into date_ never points at a copy that has gone.
    auto converter = std::make_shared<RowConverter>(header);
    return [converter](const CsvRow& row, StatementFieldsView& out) { return (*converter)(row, out); };
}

}  // namespace

bool INGMobileCSVParser::can_parse(const std::filesystem::path& file_path) const {
    // The first line is lowered as ASCII, so the names match in any case.
    return csv_header_matches(file_path, "Error checking ING Mobile CSV format", [](const std::string& line) {
        const std::string lowered = statement_text::to_lower_ascii(line);
        return lowered.find("initial balance") != std::string::npos &&
               lowered.find("book date") != std::string::npos &&
               lowered.find("counterparty's name") != std::string::npos;
    });
}

std::vector<BankTransaction> INGMobileCSVParser::parse(const std::filesystem::path& file_path) const {
    return parse_csv_statement(file_path, kDialect, make_converter);
}

void INGMobileCSVParser::parse_rows(const std::filesystem::path& file_path, const StatementRowSink& sink) const {
    parse_csv_statement_rows(file_path, kDialect, make_converter, sink);
}

}  // namespace quorvel
