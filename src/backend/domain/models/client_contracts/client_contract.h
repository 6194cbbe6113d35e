#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/models/client_contracts/contract_date_time.h"

namespace quorvel {

enum class ContractStatus { ACTIVE, INACTIVE };

std::string contract_status_value(ContractStatus status);
// Only the exact upper-case values are statuses.
std::optional<ContractStatus> parse_contract_status(const std::string& text);

// The terms agreed with a client for a period; decides whether the client counts as active.
struct ClientContract {
    std::optional<int64_t> id;
    int64_t client_id = 0;
    std::string name;
    std::optional<std::string> description;
    ContractDateTime start_date;
    std::optional<ContractDateTime> end_date;
    double hourly_rate = 0.0;
    std::string currency = "USD";
    int payment_due_days = 30;
    ContractStatus status = ContractStatus::ACTIVE;

    // A contract that ends on a day runs through the whole of that day.
    static std::optional<ContractDateTime> normalize_end_date(const std::optional<ContractDateTime>& end);

    // Checks the terms (invalid-value errors) and builds a new contract from them.
    static ClientContract create(int64_t client_id, const std::string& name, const ContractDateTime& start_date,
                                 double hourly_rate, const std::string& currency, int payment_due_days,
                                 const std::optional<std::string>& description,
                                 const std::optional<ContractDateTime>& end_date,
                                 ContractStatus status = ContractStatus::ACTIVE);

    bool is_active() const { return status == ContractStatus::ACTIVE; }
    // Compared by wall-clock value; offsets are dropped, not converted.
    bool is_current(const ContractDateTime& as_of = ContractDateTime::now_local()) const;
    bool is_active_and_current(const ContractDateTime& as_of = ContractDateTime::now_local()) const {
        return is_active() && is_current(as_of);
    }
};

}  // namespace quorvel
