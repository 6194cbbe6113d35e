#pragma once

#include <memory>

#include "domain/interfaces/i_known_business_api_client.h"

namespace quorvel {

// The register's own record of a company, asked afresh (no cache).
struct CheckCompanyQuery {
    std::string cui;
};

class CheckCompanyQueryHandler {
public:
    explicit CheckCompanyQueryHandler(std::shared_ptr<IKnownBusinessApiClient> api_client)
        : api_client_(std::move(api_client)) {}

    // The record's JSON text as the register sent it; absent when unknown or unreachable.
    std::optional<std::string> handle(const CheckCompanyQuery& query) {
        return api_client_->get_full_by_cui(fiscal_number(query.cui));
    }

    // "RO12345678" and "ro12345678" both name 12345678: leading R and O characters go first,
    // then leading r and o characters.
    static std::string fiscal_number(const std::string& cui) {
        size_t start = cui.find_first_not_of("RO");
        if (start == std::string::npos) return "";
        const size_t lower = cui.find_first_not_of("ro", start);
        return lower == std::string::npos ? "" : cui.substr(lower);
    }

private:
    std::shared_ptr<IKnownBusinessApiClient> api_client_;
};

}  // namespace quorvel
