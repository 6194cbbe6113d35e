/*
 * Serializes client contracts, one at a time or as a list with a count. Each contract writes its
 * id and description as null when they are absent. Its dates are written through to_iso_z, and its
 * status is written as its text value.
 */
#pragma once

#include <vector>

#include "common/json.h"
#include "domain/models/client_contracts/client_contract.h"

namespace quorvel {

struct ClientContractDTO {
    ClientContract contract;

    // Date-times in ISO 8601; a zero offset is written Z, a value without offset has none.
    json to_dict() const {
        const auto& c = contract;
        return {{"id", c.id ? json(*c.id) : json(nullptr)},
                {"client_id", c.client_id},
                {"name", c.name},
                {"description", c.description ? json(*c.description) : json(nullptr)},
                {"start_date", c.start_date.to_iso_z()},
                {"end_date", c.end_date ? json(c.end_date->to_iso_z()) : json(nullptr)},
                {"hourly_rate", c.hourly_rate},
                {"currency", c.currency},
                {"payment_due_days", c.payment_due_days},
                {"status", contract_status_value(c.status)}};
    }
};

struct ClientContractListDTO {
    std::vector<ClientContractDTO> contracts;
    // Set by the caller. ListClientContractsQueryHandler sets it to the list's size, so it is not
    // a count across pages.
    size_t total_count = 0;

    json to_dict() const {
        json list = json::array();
        for (const auto& c : contracts) list.push_back(c.to_dict());
        // Each contract uses its own to_dict, so the list entries match the single-contract
        // output.
        return {{"contracts", std::move(list)}, {"total_count", total_count}};
    }
};

}  // namespace quorvel
