#pragma once

#include <string>
#include <string_view>

namespace quorvel::ing {

// "DD.MM.YYYY" to "YYYY-MM-DD" (no calendar check: 31.02 stays 02-31). Throws
// statement_text::RowError with the message the row's log line shows.
std::string convert_date(std::string_view date_str);
// The same date written to out: always ten characters.
void convert_date_into(std::string_view date_str, char* out);

// The amount rule: every "," becomes "."; empty means 0.0; throws statement_text::RowError
// "Invalid amount value: {text}" when the rest is not a number.
double parse_amount(std::string_view amount_str);

// The same rule for a balance, which falls back to 0.0 with a warning.
double parse_balance(std::string_view balance_str);

}  // namespace quorvel::ing
