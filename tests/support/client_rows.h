#pragma once

#include <cstdint>
#include <string>

#include "persistence/database/sqlite.h"

namespace quorvel::testing {

// Clients as invoicing reads them, written straight into a business database. The clients
// endpoints live on another branch; once they are merged, tests can create clients through them.
void ensure_clients_table(db::Connection& conn);
int64_t insert_client(db::Connection& conn, const std::string& name, const std::string& currency = "RON",
                      int payment_due_days = 30);

}  // namespace quorvel::testing
