#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "domain/interfaces/i_known_business_api_client.h"
#include "domain/interfaces/i_known_business_repository.h"
#include "persistence/database/session.h"

namespace quorvel {

// Company lookups answered from the known_businesses cache while a row is younger than 21 days,
// otherwise from the register; every answer of the register is written back and committed at once.
// Rows are kept under the code as it was looked up (or as the register keyed its batch answer),
// so the next lookup of the same code finds them. An absent name or trade register number is
// stored as empty text and read back as absent.
class KnownBusinessRepository : public IKnownBusinessRepository {
public:
    static constexpr std::chrono::hours kFreshFor{21 * 24};

    // The client defaults to the QuorvelCloud register.
    explicit KnownBusinessRepository(db::Session& session, std::shared_ptr<IKnownBusinessApiClient> api_client = nullptr);

    std::optional<KnownBusiness> get_by_cui(const std::string& cui) override;
    std::map<std::string, KnownBusiness> get_by_cuis_batch(const std::set<std::string>& codes) override;

private:
    struct Row {
        KnownBusiness business;
        std::string updated_at;
    };
    std::map<std::string, Row> read_rows(const std::vector<std::string>& codes);
    // Writes the register's answers under their codes; returns the rows as written.
    std::map<std::string, Row> upsert(const std::map<std::string, KnownBusiness>& answers);

    db::Session& session_;
    std::shared_ptr<IKnownBusinessApiClient> api_client_;
};

// True when the time parses as ISO 8601 and lies less than 21 days before now.
bool is_fresh_cache_time(const std::string& updated_at, std::chrono::system_clock::time_point now);

}  // namespace quorvel
