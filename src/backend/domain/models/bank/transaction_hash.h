#pragma once

#include <string>
#include <string_view>

#include "domain/models/bank/statement_fields.h"

namespace quorvel {

// The amount as the hash text writes it: the shortest decimal that reads back as the same
// double, ".0" for whole values, exponent form below 0.0001 and from 10^16 upward.
std::string transaction_amount_text(double amount);

// The text that identifies a statement row: account|date|amount|details.
std::string transaction_hash_input(std::string_view account_number, std::string_view processing_date,
                                   double amount, std::string_view transaction_details);

// SHA-256 of that text, 64 lowercase hexadecimal characters.
std::string transaction_hash(std::string_view account_number, std::string_view processing_date,
                             double amount, std::string_view transaction_details);
std::string transaction_hash(const StatementFields& fields);

}  // namespace quorvel
