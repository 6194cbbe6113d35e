/*
 * Checks how contract dates are parsed and how contracts and clients decide whether they are
 * current on a given moment. It also checks that contract creation validates its fields in a fixed
 * order and that the rounding helper rounds halves away from zero. The `at` helper parses text and
 * records a failure when parsing is refused. The `contract` helper goes through
 * `ClientContract::create`, so every case runs the same checks and end-date handling as real
 * contracts.
 */
#include <gtest/gtest.h>

#include "application/errors/errors.h"
#include "domain/models/clients/client.h"
#include "domain/services/decimal_rounding.h"

using namespace quorvel;

namespace {

// On refusal the test is marked failed but still gets a default value, so one bad fixture does not
// stop the remaining cases.
ContractDateTime at(const std::string& text) {
    auto parsed = ContractDateTime::parse(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(ContractDateTime{});
}

ClientContract contract(const std::string& start, const std::string& end = "",
                        ContractStatus status = ContractStatus::ACTIVE) {
    // An empty end string means an open-ended contract. Name, rate, currency and due days are
    // fixed, because these tests only vary dates and status.
    return ClientContract::create(1, "C", at(start), 10, "EUR", 30, std::nullopt,
                                  end.empty() ? std::nullopt : std::optional(at(end)), status);
}

}  // namespace

TEST(ContractDateTime, ParsesTheIsoFormsAndRefusesTheRest) {
    struct Case {
        std::string text;
        std::string iso;  // empty: refused
    };
    // Accepted forms are normalised: a bare date becomes midnight and missing seconds become :00.
    // Fractions are cut to six digits, so .1234567 gives .123456. Lowercase t and z, a space
    // separator, a comma before the fraction and offsets without a colon or minutes are all
    // accepted. Refused forms include 29 February in a non-leap year, a zone on a bare date,
    // incomplete offsets, hour 24, offset +25:00, a one-digit month and trailing text.
    const std::vector<Case> cases = {
        {"2024-01-01", "2024-01-01T00:00:00"},
        {"2024-01-01T08:30", "2024-01-01T08:30:00"},
        {"2024-02-29T23:59:59.999999", "2024-02-29T23:59:59.999999"},
        {"2024-01-01T00:00:00.1234567", "2024-01-01T00:00:00.123456"},
        {"2024-01-01T00:00:00z", "2024-01-01T00:00:00+00:00"},
        {"2024-01-01T00:00:00-05:30", "2024-01-01T00:00:00-05:30"},
        {"2024-01-01T00:00:00+01", "2024-01-01T00:00:00+01:00"},
        {"2024-01-01t08:30:00,5+0130", "2024-01-01T08:30:00.500000+01:30"},
        {"2024-01-01 08:30Z", "2024-01-01T08:30:00+00:00"},
        {"2023-02-29", ""},
        {"2024-01-01Z", ""},
        {"2024-01-01T00:00:00+01:0", ""},
        {"2024-01-01T00:00:00-", ""},
        {"2024-04-31T00:00:00", ""},
        {"2024-01-01T24:00:00", ""},
        {"2024-01-01T00:00:00+25:00", ""},
        {"2024-1-01", ""},
        {"2024-01-01T", ""},
        {"2024-01-01T00:00:00 ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        auto parsed = ContractDateTime::parse(c.text);
        EXPECT_EQ(parsed ? parsed->to_iso() : "", c.iso) << "'" << c.text << "'";
    }
}

TEST(ClientContract, RunsThroughItsWholeLastDay) {
    // The end date is given at midnight but stored as the last microsecond of that day, so the
    // whole of 31 October counts.
    const auto c = contract("2024-01-01T00:00:00", "2024-10-31T00:00:00");
    ASSERT_TRUE(c.end_date);
    EXPECT_EQ(c.end_date->to_iso(), "2024-10-31T23:59:59.999999");
    struct Case {
        std::string as_of;
        bool current;
    };
    const std::vector<Case> cases = {
        {"2023-12-31T23:59:59.999999", false},
        {"2024-01-01T00:00:00", true},
        {"2024-10-31T18:00:00", true},
        {"2024-10-31T23:59:59.999999", true},
        {"2024-11-01T00:00:00", false},
        // Offsets are dropped, not converted: 20:00 at -10:00 is still the 31st.
        {"2024-10-31T20:00:00-10:00", true},
    };
    // Both ends are inclusive: the first microsecond of the start and the last microsecond of the
    // end day are current, and the next instant is not.
    for (const auto& k : cases) EXPECT_EQ(c.is_current(at(k.as_of)), k.current) << k.as_of;
}

// A client is active only when some contract is both ACTIVE and current. Each contract added below
// fails one condition until the last one meets both.
TEST(ClientContract, ClientIsActiveOnlyThroughActiveCurrentContracts) {
    Client client;
    const auto day = at("2024-06-15T12:00:00");
    EXPECT_FALSE(client.is_active(day));
    client.contracts.push_back(contract("2024-01-01", "2024-12-31", ContractStatus::INACTIVE));
    EXPECT_FALSE(client.is_active(day));
    client.contracts.push_back(contract("2024-06-16"));
    EXPECT_FALSE(client.is_active(day));
    // The +05:00 offsets are dropped, so this contract ends late on 15 June in plain time and
    // covers noon on that day.
    client.contracts.push_back(contract("2024-01-01T00:00:00+05:00", "2024-06-15T00:00:00+05:00"));
    EXPECT_TRUE(client.is_active(day));
}

// Each case fixes one more field than the case before, so the expected message shows which check
// runs first. The order is: name (blank counts as missing), rate, due days, date order, then
// currency length.
TEST(ClientContract, CreateChecksInOrder) {
    struct Case {
        std::string name;
        double rate;
        int days;
        std::string start, end, currency, message;
    };
    const std::vector<Case> cases = {
        {" ", -1, -1, "2024-02-01", "2024-01-01", "X", "Contract name is required"},
        {"A", 0, -1, "2024-02-01", "2024-01-01", "X", "Hourly rate must be greater than 0"},
        {"A", 1, -1, "2024-02-01", "2024-01-01", "X", "Payment due days cannot be negative"},
        {"A", 1, 0, "2024-02-01", "2024-01-01", "X", "Contract start date must be before end date"},
        {"A", 1, 0, "2024-01-01", "2024-02-01", "", "Currency must be a 3-letter code (e.g., USD, EUR, RON)"},
        {"A", 1, 0, "2024-01-01", "2024-02-01", "EURO", "Currency must be a 3-letter code (e.g., USD, EUR, RON)"},
    };
    for (const auto& c : cases) {
        try {
            ClientContract::create(1, c.name, at(c.start), c.rate, c.currency, c.days, std::nullopt, at(c.end));
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const InvalidValueError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Rounding works on the shortest decimal text of the double, so 1.005 rounds up to 1.01 even
// though its binary value lies just below. A carry can add a digit, as in 99.995 to 100.0, and
// values too small for two places become 0.
TEST(DecimalRounding, RoundsTheShortestDecimalTextHalfAwayFromZero) {
    struct Case {
        double in, out;
    };
    const std::vector<Case> cases = {
        {12.345, 12.35}, {1.005, 1.01},   {2.675, 2.68}, {-1.005, -1.01}, {0.125, 0.13},
        {12.344, 12.34}, {99.995, 100.0}, {50, 50},      {0.001, 0.0},    {1e-7, 0.0},
        {0.005, 0.01},   {1e20, 1e20},    {12.3, 12.3},
    };
    for (const auto& c : cases) EXPECT_EQ(round_half_away_from_zero(c.in, 2), c.out) << c.in;
}
