/*
 * Caches business records by cui in known_businesses and asks an API client for codes that are
 * missing or stale. read_rows loads cached rows in chunks, is_fresh_cache_time judges age from
 * updated_at, and upsert writes API answers with a new timestamp and commits. get_by_cui serves
 * one code; get_by_cuis_batch makes one API call for missing codes and another for stale ones.
 */
#include "persistence/repositories/known_businesses/known_business_repository.h"

#include <algorithm>

#include "adapters/known_business/cloud_business_api_client.h"
#include "common/clock.h"
#include "common/local_datetime.h"

namespace quorvel {
namespace {

// Codes per SELECT, well inside SQLite's limit on bound values.
constexpr size_t kCodesPerQuery = 500;

// Empty stored text means an absent value; upsert writes absent values as empty strings, so the
// two round-trip.
std::optional<std::string> non_empty(std::string text) {
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

// Fresh means younger than kFreshFor. Text with an offset is compared as an instant with now; text
// without one is compared on the local wall clock and ignores now; text that parses as neither
// counts as stale, so the row is refetched.
bool is_fresh_cache_time(const std::string& updated_at, std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    system_clock::time_point written;
    OffsetDateTime with_offset;
    if (OffsetDateTime::parse(updated_at, with_offset)) {
        written = with_offset.to_time_point();
    } else if (auto local = LocalDateTime::parse(updated_at)) {
        // No offset: a local wall-clock time, compared with the local wall clock.
        const auto age = microseconds(LocalDateTime::now().wall_clock_micros() - local->wall_clock_micros());
        return age < KnownBusinessRepository::kFreshFor;
    } else {
        return false;
    }
    return now - written < KnownBusinessRepository::kFreshFor;
}

// Without a client, a CloudBusinessApiClient is created.
KnownBusinessRepository::KnownBusinessRepository(db::Session& session,
                                                 std::shared_ptr<IKnownBusinessApiClient> api_client)
    : session_(session),
      api_client_(api_client ? std::move(api_client) : std::make_shared<CloudBusinessApiClient>()) {}

// Rows keyed by cui; codes not stored are simply absent. Each IN list holds at most kCodesPerQuery
// placeholders.
std::map<std::string, KnownBusinessRepository::Row> KnownBusinessRepository::read_rows(
    const std::vector<std::string>& codes) {
    std::map<std::string, Row> rows;
    for (size_t start = 0; start < codes.size(); start += kCodesPerQuery) {
        const size_t count = std::min(kCodesPerQuery, codes.size() - start);
        std::string sql = "SELECT cui, name, reg_com, updated_at FROM known_businesses WHERE cui IN (";
        for (size_t i = 0; i < count; ++i) sql += i == 0 ? "?" : ", ?";
        sql += ")";
        auto stmt = session_.prepare(sql);
        for (size_t i = 0; i < count; ++i) stmt.bind(static_cast<int>(i + 1), codes[start + i]);
        while (stmt.step()) {
            std::string cui = stmt.get_text(0);
            rows[cui] = Row{KnownBusiness{non_empty(stmt.get_text(1)), cui, non_empty(stmt.get_text(2))},
                            stmt.get_text(3)};
        }
    }
    return rows;
}

std::map<std::string, KnownBusinessRepository::Row> KnownBusinessRepository::upsert(
    const std::map<std::string, KnownBusiness>& answers) {
    std::map<std::string, Row> written;
    if (answers.empty()) return written;
    // One timestamp for the whole batch, also returned, so written rows count as fresh at once.
    const std::string now = now_local_iso();
    auto stmt = session_.prepare(
        "INSERT INTO known_businesses (cui, name, reg_com, created_at, updated_at) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT(cui) DO UPDATE SET name = excluded.name, reg_com = excluded.reg_com, "
        "updated_at = excluded.updated_at");
    for (const auto& [code, business] : answers) {
        const std::string name = business.name.value_or("");
        const std::string reg_com = business.reg_com.value_or("");
        stmt.bind_all(code, name, reg_com, now, now).run();
        // Reset after each run so the statement can be bound and run for the next code.
        stmt.reset();
        written[code] = Row{KnownBusiness{non_empty(name), code, non_empty(reg_com)}, now};
    }
    session_.commit();
    return written;
}

std::optional<KnownBusiness> KnownBusinessRepository::get_by_cui(const std::string& cui) {
    const auto rows = read_rows({cui});
    if (auto it = rows.find(cui);
        it != rows.end() && is_fresh_cache_time(it->second.updated_at, std::chrono::system_clock::now()))
        return it->second.business;
    // Missing or stale: the API decides, and with no answer nullopt is returned even if a stale
    // row exists.
    auto answer = api_client_->get_by_cui(cui);
    if (!answer) return std::nullopt;
    upsert({{cui, *answer}});
    // The answer may lack the code, so it is filled from the request.
    if (!answer->cui) answer->cui = cui;
    return answer;
}

std::map<std::string, KnownBusiness> KnownBusinessRepository::get_by_cuis_batch(const std::set<std::string>& codes) {
    if (codes.empty()) return {};
    auto rows = read_rows(std::vector<std::string>(codes.begin(), codes.end()));

    std::set<std::string> missing;
    for (const auto& code : codes)
        if (rows.find(code) == rows.end()) missing.insert(code);
    // Missing codes are written first with a new timestamp, so they pass the freshness check below
    // and only old cached rows are fetched again.
    if (!missing.empty())
        for (auto& [code, row] : upsert(api_client_->get_by_cuis_batch(missing))) rows[code] = std::move(row);

    const auto now = std::chrono::system_clock::now();
    std::set<std::string> stale;
    for (const auto& [code, row] : rows)
        if (!is_fresh_cache_time(row.updated_at, now)) stale.insert(code);
    if (!stale.empty())
        for (auto& [code, row] : upsert(api_client_->get_by_cuis_batch(stale))) rows[code] = std::move(row);

    // A stale row the API did not answer is returned with its old data; a missing code with no
    // answer is absent.
    std::map<std::string, KnownBusiness> out;
    for (auto& [code, row] : rows) out[code] = std::move(row.business);
    return out;
}

}  // namespace quorvel
