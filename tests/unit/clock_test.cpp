/*
 * Checks the clock helpers: rendering an instant in local time with the offset in force for that
 * season, parsing and re-rendering offset date-times, and keeping microseconds when converting
 * from UTC. The fixture sets the process time zone to Bucharest for each test and puts the old
 * setting back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "common/clock.h"

using namespace quorvel;

namespace {

// Runs the body with the process's local zone set to Bucharest, then restores it.
class BucharestTime : public ::testing::Test {
protected:
    // The old TZ is saved before it is overwritten. `tzset` makes the C library reread it,
    // otherwise local-time calls would keep the old zone.
    void SetUp() override {
        const char* old = std::getenv("TZ");
        saved_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("TZ", "Europe/Bucharest", 1);
        tzset();
    }
    void TearDown() override {
        // An unset TZ is unset again rather than set to empty, so later tests in the same process
        // see the same environment.
        if (saved_) setenv("TZ", saved_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> saved_;
};

// `timegm` reads the fields as UTC whatever TZ holds, so these inputs do not depend on the
// fixture's zone.
TimePoint utc(int y, int mo, int d, int h, int mi, int s, int micros = 0) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    return std::chrono::system_clock::from_time_t(timegm(&tm)) + std::chrono::microseconds(micros);
}

}  // namespace

// 08:22 UTC in January shows as 10:22+02:00, while 07:22 UTC in July shows as 10:22+03:00 under
// summer time. A 500-microsecond fraction is padded to six digits.
TEST_F(BucharestTime, LocalIsoCarriesTheSeasonsOffsetAndDropsAZeroFraction) {
    EXPECT_EQ(to_local_iso(utc(2025, 1, 14, 8, 22, 31)), "2025-01-14T10:22:31+02:00");
    EXPECT_EQ(to_local_iso(utc(2025, 7, 14, 7, 22, 31)), "2025-07-14T10:22:31+03:00");
    EXPECT_EQ(to_local_iso(utc(2025, 3, 14, 8, 22, 31, 123456)), "2025-03-14T10:22:31.123456+02:00");
    EXPECT_EQ(to_local_iso(utc(2025, 3, 14, 8, 22, 31, 500)), "2025-03-14T10:22:31.000500+02:00");
}

TEST(OffsetDateTime, ParsesAndRendersBackUnchanged) {
    const char* texts[] = {
        "2025-07-20T11:22:00+00:00",
        "2025-01-20T12:22:00.123456+00:00",
        "2025-01-20T12:22:00.100000+02:00",
        "2024-12-31T23:59:59-05:30",
    };
    for (const char* text : texts) {
        OffsetDateTime t;
        ASSERT_TRUE(OffsetDateTime::parse(text, t)) << text;
        EXPECT_EQ(t.to_iso(), text);
    }
    // A trailing Z is accepted but renders as +00:00, so it does not round-trip exactly.
    OffsetDateTime z;
    ASSERT_TRUE(OffsetDateTime::parse("2025-07-20T11:22:00Z", z));
    EXPECT_EQ(z.to_iso(), "2025-07-20T11:22:00+00:00");
}

// A missing offset, a one-digit offset, trailing text after the offset and month 13 are all
// refused.
TEST(OffsetDateTime, RejectsMalformedText) {
    for (const char* text : {"", "2025-07-20", "2025-13-01T00:00:00+00:00", "2025-07-20T11:22:00",
                             "2025-07-20T11:22:00+0", "2025-07-20T11:22:00+00:00x", "yesterday"}) {
        OffsetDateTime t;
        EXPECT_FALSE(OffsetDateTime::parse(text, t)) << text;
    }
}

TEST(OffsetDateTime, FromUtcKeepsMicroseconds) {
    EXPECT_EQ(OffsetDateTime::from_utc(utc(2025, 7, 20, 11, 22, 0, 42)).to_iso(),
              "2025-07-20T11:22:00.000042+00:00");
}
