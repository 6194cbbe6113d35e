#pragma once

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::mt940 {

// The text is not MT940 we can read: a statement line or closing balance breaks the grammar.
class Mt940FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Date {
    int year = 0;
    int month = 0;
    int day = 0;

    std::string iso() const;  // "YYYY-MM-DD"
};

struct Amount {
    double amount = 0.0;  // signed: debits negative
    std::string currency;  // "" when the statement names none
};

struct Balance {
    Date date;
    Amount amount;
};

// One ":61:" statement line with the ":86:" text that follows it.
struct StatementLine {
    Date date;                          // value date
    std::optional<Date> entry_date;
    std::string debit_credit_mark;      // C, D, RC, RD, EC or ED
    std::string funds_code;             // one letter, or ""
    Amount amount;
    std::string id;                     // transaction type identification, e.g. NTRF
    std::string customer_reference;
    std::string bank_reference;
    std::string extra_details;          // supplementary details; "" when none
    std::optional<std::string> transaction_details;  // the ":86:" text; absent without one
};

struct Statements {
    std::vector<StatementLine> lines;        // file order, over every statement in the text
    std::optional<Balance> final_closing_balance;  // the last ":62F:"
};

// Splits MT940 text into tags and reads its statement lines. The currency of a line comes from
// its statement's balances. Text without statement lines gives an empty result.
Statements parse(std::string_view text);

// The same reading for text that arrives a line at a time (lines given without their breaks).
// It holds only the field being read and the statement lines found so far, so a file of any
// size can be read in a bounded space beyond its results.
class StatementReader {
public:
    // A statement line or details field longer than max_field_bytes is a format error.
    explicit StatementReader(std::size_t max_field_bytes = std::numeric_limits<std::size_t>::max());

    // Throws Mt940FormatError at the first field that breaks the grammar.
    void add_line(std::string_view line);
    Statements finish();

private:
    struct OpenField {
        std::string tag;
        // The content after the tag, then continuation lines: their text one after the other,
        // and where each ends. Cleared, not freed, between fields.
        std::string text;
        std::vector<std::size_t> ends;
        std::size_t bytes = 0;
        std::size_t line_number = 0;
        bool keeps_lines = false;

        std::size_t line_count() const { return ends.size(); }
        std::string_view line(std::size_t i) const {
            const std::size_t start = i == 0 ? 0 : ends[i - 1];
            return std::string_view(text).substr(start, ends[i] - start);
        }
    };

    void keep(std::string_view line);
    void close_field();
    void end_statement();

    std::size_t max_field_bytes_;
    std::size_t line_number_ = 0;
    OpenField field_;
    bool open_ = false;
    bool details_open_ = false;  // whether a ":86:" here belongs to the last statement line
    std::string statement_currency_;
    std::size_t statement_first_line_ = 0;
    std::string known_currency_;
    Statements result_;
};

// Parts of the grammar, exposed for tests.
StatementLine parse_statement_line(std::string_view content);
Balance parse_balance(std::string_view content);

}  // namespace quorvel::mt940
