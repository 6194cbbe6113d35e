#pragma once

#include "domain/models/client_contracts/client_contract.h"
#include "persistence/database/sqlite.h"

namespace quorvel {

// Columns of client_contracts in the order read_client_contract expects them.
inline constexpr const char* kClientContractColumns =
    "id, client_id, name, description, start_date, end_date, hourly_rate, currency, payment_due_days, status";
inline constexpr int kClientContractColumnCount = 10;

ClientContract read_client_contract(const db::Statement& stmt);

// Columns of client_contracts that decide whether a contract makes its client active.
inline constexpr const char* kClientContractTermColumns = "client_id, id, start_date, end_date, status";

// A contract with only client, id, dates and status filled, from kClientContractTermColumns;
// absent when a date cannot be read (read_client_contract says which, with its message).
std::optional<ClientContract> read_client_contract_terms(const db::Statement& stmt);

}  // namespace quorvel
