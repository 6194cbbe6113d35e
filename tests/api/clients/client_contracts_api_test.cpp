/*
 * Tests the client contracts endpoints nested under a client, using the ClientsApi fixture's
 * server, its client and contract helpers, and query_one to read storage directly. A create trims
 * text, rounds the rate to two places, upper-cases the currency and moves an end date to the last
 * microsecond of its day. Dates keep the form and offset they were given. Some bad inputs answer
 * 422 from validation and others 400 from rule checks. Listing is newest first with a status
 * filter, and a contract reached through another client is not found.
 */
#include "api/clients/clients_fixture.h"

using namespace quorvel::testing;

namespace {

// Builds the collection path for one client; item paths append /id.
std::string contracts_path(long long client_id) { return "/api/clients/" + std::to_string(client_id) + "/contracts"; }

}  // namespace

TEST_F(ClientsApi, ContractCreationNormalisesItsTerms) {
    const long long client = make_client("ACME");
    // Text with surrounding spaces, a rate with three decimals and a lower-case currency show what
    // a create normalises.
    auto res = server.post(contracts_path(client), {{"name", "  Retainer  "},
                                                    {"description", "  monthly  "},
                                                    {"start_date", "2024-01-01T00:00:00"},
                                                    {"end_date", "2024-10-31T00:00:00"},
                                                    {"hourly_rate", 12.345},
                                                    {"currency", "eur"},
                                                    {"payment_due_days", 0}});
    ASSERT_EQ(res.status, 200) << res.body;
    // ordered::parse keeps key order, so the comparison also pins the order of fields in the
    // answer.
    const auto body = ordered::parse(res.body);
    EXPECT_EQ(body, ordered::parse(R"({"id": 1, "client_id": )" + cid(client) + R"(, "name": "Retainer",
        "description": "monthly", "start_date": "2024-01-01T00:00:00", "end_date": "2024-10-31T23:59:59.999999",
        "hourly_rate": 12.35, "currency": "EUR", "payment_due_days": 0, "status": "ACTIVE"})"));
    // The stored end date already carries the end-of-day time rather than the midnight that was
    // sent.
    EXPECT_EQ(query_one("SELECT end_date FROM client_contracts"), "2024-10-31T23:59:59.999999");
    EXPECT_EQ(server.get(contracts_path(client) + "/1").json_body(), json::parse(res.body));
}

TEST_F(ClientsApi, ContractDatesKeepTheFormTheyWereGivenIn) {
    const long long client = make_client("ACME");
    struct Case {
        std::string start, end;
        std::string answered_start, answered_end, stored_start;
    };
    // Each case holds what was sent, what is answered, and what is stored for the start. A bare
    // date gets midnight. +00:00 is answered as Z but stored as sent, and +0200 is answered with a
    // colon. A space separator and a fraction of .5 become T and six-digit microseconds. End dates
    // move to 23:59:59.999999 of their day, in the same offset.
    const std::vector<Case> cases = {
        {"2024-01-01", "2024-02-01", "2024-01-01T00:00:00", "2024-02-01T23:59:59.999999", "2024-01-01T00:00:00"},
        {"2024-01-01T00:00:00+00:00", "2024-12-31T10:00:00Z", "2024-01-01T00:00:00Z", "2024-12-31T23:59:59.999999Z",
         "2024-01-01T00:00:00+00:00"},
        {"2024-03-01T08:30:00+02:00", "2024-03-02T00:00:00+0200", "2024-03-01T08:30:00+02:00",
         "2024-03-02T23:59:59.999999+02:00", "2024-03-01T08:30:00+02:00"},
        {"2024-03-01 08:30:15.5", "", "2024-03-01T08:30:15.500000", "", "2024-03-01T08:30:15.500000"},
    };
    for (const auto& c : cases) {
        json fields = {{"start_date", c.start}};
        if (!c.end.empty()) fields["end_date"] = c.end;
        const json created = make_contract(client, fields);
        EXPECT_EQ(created["start_date"], c.answered_start) << c.start;
        // A left-out end date is answered as null.
        EXPECT_EQ(created["end_date"], c.end.empty() ? json(nullptr) : json(c.answered_end)) << c.end;
        EXPECT_EQ(query_one("SELECT start_date FROM client_contracts WHERE id = " +
                            std::to_string(created["id"].get<long long>())),
                  c.stored_start);
        // Read back from storage, the answer is the same.
        auto got = server.get(contracts_path(client) + "/" + std::to_string(created["id"].get<long long>()));
        EXPECT_EQ(got.json_body(), created);
    }
}

TEST_F(ClientsApi, ContractRequestsOutOfTheirRulesAnswer422) {
    const long long client = make_client("ACME");
    const json valid = {{"name", "Support"}, {"start_date", "2024-01-01T00:00:00"}, {"hourly_rate", 50},
                        {"currency", "EUR"}, {"payment_due_days", 15}};
    struct Case {
        const char* field;
        json value;  // null: left out
    };
    // Each case breaks one field of an otherwise valid body. The broken fields are: an empty or
    // over-long name, a rate not above zero, a currency that is not three characters, negative due
    // days, a status outside the upper-case values, impossible or unparsable dates, and a required
    // field left out.
    const std::vector<Case> cases = {
        {"name", ""},          {"name", std::string(256, 'x')}, {"hourly_rate", 0},
        {"hourly_rate", -1},   {"currency", "EURO"},            {"currency", "EU"},
        {"payment_due_days", -1}, {"status", "active"},         {"start_date", "not a date"},
        {"start_date", "2024-02-30"}, {"end_date", "2024-13-01"}, {"start_date", nullptr},
        {"name", nullptr},
    };
    for (const auto& c : cases) {
        json body = valid;
        // A null value means the field is dropped, so it is tested as missing rather than as an
        // explicit null.
        if (c.value.is_null()) body.erase(c.field);
        else body[c.field] = c.value;
        auto res = server.post(contracts_path(client), body);
        EXPECT_EQ(res.status, 422) << c.field << "=" << c.value << ": " << res.body;
        if (res.status == 422) {
            // loc names the body and the broken field, so each case must fail on its own field and
            // no other.
            EXPECT_EQ(res.json_body()["detail"][0]["loc"], (json{"body", c.field}));
        }
    }
    // 255 characters, counted as characters rather than bytes, is fine.
    json body = valid;
    std::string name;
    // ă takes two bytes in UTF-8, so 255 of them make 510 bytes but still only 255 characters.
    for (int i = 0; i < 255; ++i) name += "ă";
    body["name"] = name;
    EXPECT_EQ(server.post(contracts_path(client), body).status, 200);
    body["name"] = "Support";
    body["currency"] = "lei";  // any three characters pass; stored in upper case
    EXPECT_EQ(server.post(contracts_path(client), body).json_body()["currency"], "LEI");
}

TEST_F(ClientsApi, ContractRuleChecksAnswer400) {
    const long long client = make_client("ACME");
    struct Case {
        json fields;
        int status;
        std::string detail;
    };
    // A blank name passes validation but is refused by the rule check. The start must come
    // strictly before the end, so equal dates are refused too.
    const std::vector<Case> cases = {
        {{{"name", "   "}}, 400, "Contract name is required"},
        {{{"start_date", "2024-05-01T00:00:00"}, {"end_date", "2024-04-30T00:00:00"}}, 400,
         "Contract start date must be before end date"},
        {{{"start_date", "2024-05-01T00:00:00"}, {"end_date", "2024-05-01T00:00:00"}}, 400,
         "Contract start date must be before end date"},
        // Two offsets compare as instants: 10:00+03:00 is 07:00 UTC, before 08:00 UTC.
        {{{"start_date", "2024-05-01T10:00:00+03:00"}, {"end_date", "2024-05-01T08:00:00Z"}}, 200, ""},
        {{{"start_date", "2024-05-01T10:00:00+00:00"}, {"end_date", "2024-05-01T12:00:00+03:00"}}, 400,
         "Contract start date must be before end date"},
        {{{"start_date", "2024-05-01T00:00:00Z"}, {"end_date", "2024-06-01T00:00:00"}}, 500,
         "can't compare offset-naive and offset-aware datetimes"},
    };
    for (const auto& c : cases) {
        json body = {{"name", "Support"}, {"start_date", "2024-01-01T00:00:00"}, {"hourly_rate", 50},
                     {"currency", "EUR"}, {"payment_due_days", 15}};
        body.update(c.fields);
        auto res = server.post(contracts_path(client), body);
        EXPECT_EQ(res.status, c.status) << c.fields << ": " << res.body;
        if (!c.detail.empty()) {
            EXPECT_EQ(res.json_body()["detail"], c.detail) << c.fields;
        }
    }
    // Only the one case answered 200 stored a contract, and every refused create left nothing
    // behind.
    EXPECT_EQ(query_one("SELECT COUNT(*) FROM client_contracts"), "1");

    // A client id with no client behind it answers 404 naming the client, even though the body
    // itself passes validation.
    auto missing = server.post(contracts_path(999), {{"name", "S"}, {"start_date", "2024-01-01"},
                                                     {"hourly_rate", 5}, {"currency", "EUR"},
                                                     {"payment_due_days", 1}});
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.json_body()["detail"], "Client '999' not found");
}

TEST_F(ClientsApi, ContractListIsNewestFirstAndFiltersByStatus) {
    const long long client = make_client("ACME");
    const long long other = make_client("Other");
    make_contract(client, {{"name", "First"}});
    make_contract(client, {{"name", "Second"}, {"status", "INACTIVE"}});
    make_contract(client, {{"name", "Third"}});
    make_contract(other, {{"name", "Elsewhere"}});

    // Collects the names in answered order and checks that total_count matches the number of
    // contracts returned.
    auto names = [&](const std::string& path) {
        const json body = server.get(path).json_body();
        std::vector<std::string> out;
        for (const auto& c : body["contracts"]) out.push_back(c["name"]);
        EXPECT_EQ(body["total_count"], out.size());
        return out;
    };
    // Newest first, so Third, made last, leads. The other client's contract never shows under this
    // client.
    EXPECT_EQ(names(contracts_path(client)), (std::vector<std::string>{"Third", "Second", "First"}));
    EXPECT_EQ(names(contracts_path(client) + "?status=ACTIVE"), (std::vector<std::string>{"Third", "First"}));
    EXPECT_EQ(names(contracts_path(client) + "?status=INACTIVE"), (std::vector<std::string>{"Second"}));
    // An unknown client lists nothing rather than answering 404.
    EXPECT_EQ(names(contracts_path(12345)), (std::vector<std::string>{}));

    // The status filter is case-sensitive and answers 400, unlike the 422 for a bad status in a
    // body.
    auto lower = server.get(contracts_path(client) + "?status=active");
    EXPECT_EQ(lower.status, 400);
    EXPECT_EQ(lower.json_body()["detail"], "Invalid status: active. Must be ACTIVE or INACTIVE");
}

TEST_F(ClientsApi, ContractUpdateKeepsTheRateAsGivenAndChecksItsOwnRules) {
    const long long client = make_client("ACME");
    const long long id = make_contract(client, {{"description", "kept?"}})["id"];
    const std::string path = contracts_path(client) + "/" + std::to_string(id);
    // The update sends a blank name and no description. Unlike create, it keeps the blank name and
    // the unrounded rate, and it clears description to null.
    auto res = server.put(path, {{"name", "   "},
                                 {"start_date", "2024-02-01T00:00:00+02:00"},
                                 {"end_date", "2024-03-15T09:00:00+02:00"},
                                 {"hourly_rate", 12.345},
                                 {"currency", "ron"},
                                 {"payment_due_days", 7},
                                 {"status", "INACTIVE"}});
    ASSERT_EQ(res.status, 200) << res.body;
    const auto body = res.json_body();
    EXPECT_EQ(body["name"], "");
    EXPECT_EQ(body["description"], nullptr);
    EXPECT_EQ(body["hourly_rate"], 12.345);
    EXPECT_EQ(body["currency"], "RON");
    // The end date still moves to the end of its day, keeping its +02:00 offset.
    EXPECT_EQ(body["end_date"], "2024-03-15T23:59:59.999999+02:00");
    EXPECT_EQ(body["status"], "INACTIVE");
    EXPECT_EQ(server.get(path).json_body(), body);

    const json base = {{"name", "X"}, {"start_date", "2024-01-01T00:00:00"}, {"hourly_rate", 5},
                       {"currency", "EUR"}, {"payment_due_days", 1}};
    json bad = base;
    bad["end_date"] = "2023-12-31T00:00:00";
    // End before start is refused on update too, with the same detail as create.
    res = server.put(path, bad);
    EXPECT_EQ(res.status, 400);
    EXPECT_EQ(res.json_body()["detail"], "Contract start date must be before end date");
    bad = base;
    bad["end_date"] = "2024-06-01T00:00:00Z";
    // A start without an offset against an end with one fails the comparison with 500 here as
    // well.
    EXPECT_EQ(server.put(path, bad).status, 500);
    EXPECT_EQ(server.get(path).json_body(), body);  // nothing of the refused updates stayed
}

TEST_F(ClientsApi, ContractsOfAnotherClientAreNotFound) {
    const long long owner = make_client("Owner");
    const long long stranger = make_client("Stranger");
    const long long id = make_contract(owner)["id"];
    const std::string foreign = contracts_path(stranger) + "/" + std::to_string(id);
    const std::string detail = "Contract '" + std::to_string(id) + "' not found";
    const json body = {{"name", "Taken"}, {"start_date", "2024-01-01"}, {"hourly_rate", 5}, {"currency", "EUR"},
                       {"payment_due_days", 1}};

    // Get, update and delete through a client that does not own the contract all answer 404 with
    // the contract's detail.
    for (const auto& res : {server.get(foreign), server.put(foreign, body), server.del(foreign)}) {
        EXPECT_EQ(res.status, 404) << res.body;
        EXPECT_EQ(res.json_body()["detail"], detail);
    }
    // The owner's contract is unchanged by the foreign update; Support is the name make_contract
    // gives when none is passed.
    EXPECT_EQ(server.get(contracts_path(owner) + "/" + std::to_string(id)).json_body()["name"], "Support");

    const std::string own = contracts_path(owner) + "/" + std::to_string(id);
    auto del = server.del(own);
    // Deleting through the owner answers 204, after which a get and a second delete both answer
    // 404.
    EXPECT_EQ(del.status, 204);
    EXPECT_EQ(server.get(own).status, 404);
    EXPECT_EQ(server.del(own).status, 404);
    // A non-numeric contract id fails path validation with 422.
    EXPECT_EQ(server.get(contracts_path(owner) + "/abc").status, 422);
}
