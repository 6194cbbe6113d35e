#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "domain/models/client_contracts/client_contract.h"

namespace quorvel {

// Named text fields of a client, in storage order; at most one entry per key.
using CustomFields = std::vector<std::pair<std::string, std::string>>;

// A customer that the business invoices and tracks time for.
struct Client {
    int64_t id = 0;  // 0 until stored
    std::string name;
    std::string address;
    std::string country;
    std::string county;
    std::string city;
    std::string contact_person;
    std::string email;
    std::string phone;
    std::string currency = "RON";
    int payment_due_days = 30;
    std::string description;
    std::string state;
    std::string region;
    double hourly_rate = 0.0;
    std::string notes;
    std::string background_color = "#f8f9fa";
    std::string accent_color = "#007bff";
    CustomFields custom_fields;
    std::vector<ClientContract> contracts;  // filled when read from storage

    struct Optional {
        std::optional<std::string> description, country, state, county, region, city, contact_person, email,
            phone, notes, background_color, accent_color;
        std::optional<CustomFields> custom_fields;
    };

    // The only way to make a new client: checks name, rate and payment term.
    static Client create(const std::string& name, const std::string& address, double hourly_rate,
                         const std::string& currency, int payment_due_days, const Optional& optional = {});

    // Active while one of its contracts is ACTIVE and runs at `as_of`.
    bool is_active(const ContractDateTime& as_of = ContractDateTime::now_local()) const;

    // The value of a custom field, absent when the client has none under that key.
    std::optional<std::string> custom_field(const std::string& key) const;
};

}  // namespace quorvel
