#pragma once

#include <optional>
#include <string>

#include "common/date.h"

// How the invoice PDF writes its values.
namespace quorvel::pdf_format {

// Exactly four decimals, then trailing zeros and point removed: "100", "12.5", "4.9753".
// Takes the exact decimal text of the amount.
std::string amount(const std::string& decimal_text);

// The fraction as a percentage with up to two decimals: 0.19 -> "19%", 0.055 -> "5.5%".
std::string vat_rate(const std::string& fraction_text);

// Shortest text that reads back as the number, always with a decimal part: 2 -> "2.0".
std::string quantity(double value);

// "Sun, January 05th 2025"; an absent date is an em dash.
std::string date(const std::optional<Date>& value);

// Blanks removed, then groups of four joined by single blanks.
std::string iban(const std::string& value);

}  // namespace quorvel::pdf_format
