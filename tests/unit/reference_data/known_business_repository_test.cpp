/*
 * Tests the known-business cache on a real database file, with a loopback register reached through
 * the cloud client. Each batch call opens a session, builds a repository, asks get_by_cuis_batch
 * and commits. The repository first requests every code it has no row for in one request, then
 * re-requests stale rows, and keeps an old row when the register fails. Separate tests pin the
 * EUID built from the trade register number and the 21-day freshness rule.
 */
#include <gtest/gtest.h>

#include "adapters/known_business/cloud_business_api_client.h"
#include "common/clock.h"
#include "persistence/database/active_database_manager.h"
#include "persistence/repositories/known_businesses/known_business_repository.h"
#include "support/cloud_stand_in.h"
#include "support/temp_dir.h"

using namespace quorvel;
using quorvel::testing::CloudStandIn;

namespace {

// The cache over a real business database, its register a stand-in on loopback reached through
// the real QuorvelCloud client.
class KnownBusinessCache : public ::testing::Test {
protected:
    // Each test starts on a new database file inside its own temporary folder.
    void SetUp() override { manager_.switch_to(dir_.path() / "quorvel.db"); }

    // One repository per "request", as endpoints build them.
    std::map<std::string, KnownBusiness> batch(const std::set<std::string>& codes) {
        // finish(true) commits, so rows written by this call are there for the next one.
        auto session = manager_.get_session();
        KnownBusinessRepository repository(
            *session, std::make_shared<CloudBusinessApiClient>(cloud::QuorvelCloudClient(cloud_.url())));
        auto out = repository.get_by_cuis_batch(codes);
        session->finish(true);
        return out;
    }
    // Backdates a cached row's updated_at by the given days in local ISO form, making it stale
    // once past 21 days.
    void age(const std::string& code, int days) {
        auto session = manager_.get_session();
        session->prepare("UPDATE known_businesses SET updated_at = ? WHERE cui = ?")
            .bind_all(to_local_iso(std::chrono::system_clock::now() - std::chrono::hours(24 * days)), code)
            .run();
        session->finish(true);
    }

    // Eight-digit codes from 10000000, so string order in a std::set matches the numeric order of
    // i.
    static std::string code(int i) { return std::to_string(10'000'000 + i); }

    quorvel::testing::TempDir dir_;
    db::ActiveDatabaseManager manager_;
    CloudStandIn cloud_;
};

}  // namespace

// The register knows 900 of the 1000 codes, leaving out every i divisible by 10.
TEST_F(KnownBusinessCache, ThousandCodesReachTheRegisterInOneRequestColdAndNoneWarm) {
    std::set<std::string> codes;
    for (int i = 0; i < 1000; ++i) {
        codes.insert(code(i));
        if (i % 10 != 0) cloud_.add(code(i), "Firma " + std::to_string(i), "J40/" + std::to_string(i) + "/2020");
    }
    const auto cold = batch(codes);
    EXPECT_EQ(cold.size(), 900u) << "codes the register does not know are left out";
    EXPECT_EQ(cloud_.request_count(), 1u) << "all missing codes in one batch request";
    // All 1000 codes, known or not, travel as lista_cui values in the single request.
    EXPECT_EQ(cloud_.server().requests()[0].values("lista_cui").size(), 1000u);
    EXPECT_EQ(cold.at(code(7)), (KnownBusiness{"Firma 7", code(7), "J40/7/2020"}));

    cloud_.server().clear_requests();
    std::set<std::string> known;
    for (int i = 0; i < 1000; ++i)
        if (i % 10 != 0) known.insert(code(i));
    // Only the 900 cached codes are asked for the second time, and the answer is rebuilt from the
    // database alone.
    const auto warm = batch(known);
    EXPECT_EQ(warm, cold);
    EXPECT_EQ(cloud_.request_count(), 0u) << "a warm cache makes no outside request";
}

// Codes 0 to 2 are cached, then codes 1 and 2 are aged and changed in the register.
TEST_F(KnownBusinessCache, MissingThenStaleCodesMakeAtMostTwoRequests) {
    for (int i = 0; i < 6; ++i) cloud_.add(code(i), "Firma " + std::to_string(i), "J40/" + std::to_string(i) + "/2020");
    batch({code(0), code(1), code(2)});
    // 22 days is past the 21-day freshness limit, so both rows count as stale.
    age(code(1), 22);
    age(code(2), 22);
    cloud_.add(code(1), "Firma 1 Renamed", "J40/1/2020");
    cloud_.add(code(2), nlohmann::json{{"cui", code(2)}});  // the register no longer names it...
    cloud_.server().clear_requests();

    // Codes 3 and 4 are uncached, 99 is unknown to the register, and 0 is still fresh, so it is
    // not asked again.
    const auto found = batch({code(0), code(1), code(2), code(3), code(4), code(99)});
    const auto requests = cloud_.server().requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].values("lista_cui"), (std::vector<std::string>{code(3), code(4), code(99)})) << "missing first";
    EXPECT_EQ(requests[1].values("lista_cui"), (std::vector<std::string>{code(1), code(2)})) << "then the stale ones";
    EXPECT_EQ(found.size(), 5u);
    EXPECT_EQ(found.at(code(1)).name, "Firma 1 Renamed");
    // Refreshing overwrites the old name and register number with the register's empty answer.
    EXPECT_EQ(found.at(code(2)), (KnownBusiness{std::nullopt, code(2), std::nullopt})) << "...as it now says";
    EXPECT_EQ(found.at(code(3)).name, "Firma 3");

    // A stale row that the register cannot answer keeps its old values.
    age(code(0), 40);
    // A failing register leaves the 40-day-old row as it was rather than dropping it.
    cloud_.set_mode(CloudStandIn::Mode::Fail500);
    const auto during_outage = batch({code(0)});
    EXPECT_EQ(during_outage.at(code(0)), (KnownBusiness{"Firma 0", code(0), "J40/0/2020"}));
}

// An empty request set reaches neither the database rows nor the register.
TEST_F(KnownBusinessCache, EmptySetAsksNothing) {
    EXPECT_TRUE(batch({}).empty());
    EXPECT_EQ(cloud_.request_count(), 0u);
}

// The EUID is ROONRC. followed by the register number; an empty or missing number gives none.
TEST(KnownBusinessRecord, EuidFollowsTheTradeRegisterNumber) {
    EXPECT_EQ((KnownBusiness{"A", "1", "J40/1234/2010"}.euid()), "ROONRC.J40/1234/2010");
    EXPECT_EQ((KnownBusiness{"A", "1", ""}.euid()), std::nullopt);
    EXPECT_EQ((KnownBusiness{"A", "1", std::nullopt}.euid()), std::nullopt);
}

// 21 days minus one hour is fresh and exactly 21 days is not; empty or unreadable text is never
// fresh, and a UTC timestamp compares correctly too.
TEST(KnownBusinessFreshness, YoungerThan21DaysAndReadable) {
    const auto now = std::chrono::system_clock::now();
    const auto ago = [&](std::chrono::hours h) { return to_local_iso(now - h); };
    EXPECT_TRUE(is_fresh_cache_time(ago(std::chrono::hours(24 * 21 - 1)), now));
    EXPECT_FALSE(is_fresh_cache_time(ago(std::chrono::hours(24 * 21)), now));
    EXPECT_FALSE(is_fresh_cache_time("", now));
    EXPECT_FALSE(is_fresh_cache_time("yesterday", now));
    EXPECT_TRUE(is_fresh_cache_time(to_utc_iso(now - std::chrono::hours(1)), now)) << "any offset";
}
