#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "domain/models/bank/statement_fields.h"
#include "domain/models/bank/statement_fields_view.h"

namespace quorvel {

// The amount as the hash text writes it: the shortest decimal that reads back as the same
// double, ".0" for whole values, exponent form below 0.0001 and from 10^16 upward.
std::string transaction_amount_text(double amount);
// The same text written to out, which holds at least kAmountTextMax characters; returns its length.
inline constexpr std::size_t kAmountTextMax = 48;
std::size_t transaction_amount_text(double amount, char* out);

// The text that identifies a statement row: account|date|amount|details.
std::string transaction_hash_input(std::string_view account_number, std::string_view processing_date,
                                   double amount, std::string_view transaction_details);

// SHA-256 of that text, 64 lowercase hexadecimal characters.
std::string transaction_hash(std::string_view account_number, std::string_view processing_date,
                             double amount, std::string_view transaction_details);
std::string transaction_hash(const StatementFields& fields);
// The same 64 characters written to out, for rows that are never copied into strings.
void transaction_hash_into(const StatementFieldsView& fields, char* out);

}  // namespace quorvel
