#pragma once

#include <optional>
#include <string>

#include "common/json.h"
#include "domain/models/bank/bank_transaction.h"

namespace quorvel {

// A transaction as the API shows it, with its category's name and colour when it has one.
struct TransactionDTO {
    BankTransaction transaction;
    std::optional<std::string> category_name;
    std::optional<std::string> category_color;

    json to_response() const;
};

json link_response(const TransactionInvoiceLink& link);

}  // namespace quorvel
