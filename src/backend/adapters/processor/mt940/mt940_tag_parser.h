#pragma once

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

// Parts of the grammar, exposed for tests.
StatementLine parse_statement_line(std::string_view content);
Balance parse_balance(std::string_view content);

}  // namespace quorvel::mt940
