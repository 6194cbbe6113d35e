/*
 * Tests the core client endpoints: create, get, replace, delete, list with the active filter, and
 * search. The tests check the field order and defaults of an answer, how custom fields are stored
 * and ordered, which refusals answer 500 with a text detail and which answer 422 with a validation
 * list, how is_active follows contracts running today, list ordering by name bytes, search
 * matching rules, and deletes that either take dependent rows along or change nothing.
 */
#include "api/clients/clients_fixture.h"

using namespace quorvel::testing;

// A client created with only a name and address must be answered with every field, in a fixed
// order, filled with its defaults.
TEST_F(ClientsApi, CreateAnswersTheStoredClientWithEveryDefault) {
    auto res = server.post("/api/clients", {{"name", "ACME SRL"}, {"address", "Str. Lunga 1"}});
    ASSERT_EQ(res.status, 200) << res.body;
    const auto body = ordered::parse(res.body);
    std::vector<std::string> keys;
    for (const auto& [k, v] : body.items()) keys.push_back(k);
    // The expected keys are listed in the exact order of the answer. The ordered parse keeps that
    // order for the comparison.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "description", "address", "country", "state", "county",
                                              "region", "city", "contact_person", "email", "phone", "hourly_rate",
                                              "currency", "payment_due_days", "notes", "background_color",
                                              "accent_color", "custom_fields", "is_active"}));
    EXPECT_EQ(body["currency"], "RON");
    EXPECT_EQ(body["payment_due_days"], 30);
    EXPECT_EQ(body["background_color"], "#f8f9fa");
    EXPECT_EQ(body["accent_color"], "#007bff");
    EXPECT_EQ(body["custom_fields"], ordered::object());
    // is_active is false because the client has no contract running today.
    EXPECT_EQ(body["is_active"], false);
    // Checked in the raw text because parsed JSON treats 0 and 0.0 as equal. The body must write
    // the rate with a decimal point.
    EXPECT_NE(res.body.find("\"hourly_rate\":0.0"), std::string::npos) << res.body;

    auto got = server.get("/api/clients/" + cid(body["id"].get<long long>()));
    ASSERT_EQ(got.status, 200);
    // GET answers exactly what the create returned.
    EXPECT_EQ(ordered::parse(got.body), body);
}

// A custom field with an empty value is dropped before storage, so one row is stored, not two.
TEST_F(ClientsApi, CustomFieldsDropEmptyValuesAndKeepTheirOrder) {
    const long long id = make_client("ACME", {{"custom_fields", {{"CUI", "RO123"}, {"note", ""}}}});
    EXPECT_EQ(server.get("/api/clients/" + cid(id)).json_body()["custom_fields"], (json{{"CUI", "RO123"}}));
    EXPECT_EQ(query_one("SELECT COUNT(*) FROM client_custom_fields"), "1");

    // Read back in the order they were written, not sorted by key.
    auto res = server.request("POST", "/api/clients", R"({"name": "B", "address": "x",
        "custom_fields": {"reg_com": "J12/1/2020", "CUI": "RO9", "bank": "ING"}})", "application/json");
    ASSERT_EQ(res.status, 200);
    std::vector<std::string> keys;
    // The body was sent as raw text because a json object built in code would sort its keys (CUI,
    // bank, reg_com). The answer must keep the order sent.
    const ordered body = ordered::parse(res.body);
    for (const auto& [k, v] : body["custom_fields"].items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"reg_com", "CUI", "bank"}));
}

// Rule checks on the values answer 500 with a text detail. Missing fields or wrong types answer
// 422 with a list.
TEST_F(ClientsApi, CreateRefusesBadValues) {
    struct Case {
        const char* what;
        json body;
        int status;
        std::string detail;  // empty: a validation list
    };
    // The fourth case shows the name is checked before the rate: both are bad, and the name
    // message wins.
    const std::vector<Case> cases = {
        {"empty name", {{"name", ""}, {"address", "x"}}, 500, "Client name is required"},
        {"negative rate", {{"name", "A"}, {"address", "x"}, {"hourly_rate", -0.5}}, 500,
         "Hourly rate must be non-negative"},
        {"negative term", {{"name", "A"}, {"address", "x"}, {"payment_due_days", -1}}, 500,
         "Payment due days must be non-negative"},
        {"name checked before rate", {{"name", ""}, {"address", "x"}, {"hourly_rate", -1}}, 500,
         "Client name is required"},
        {"name missing", {{"address", "x"}}, 422, ""},
        {"address missing", {{"name", "A"}}, 422, ""},
        {"custom field not text", {{"name", "A"}, {"address", "x"}, {"custom_fields", {{"CUI", 5}}}}, 422, ""},
        {"days not an integer", {{"name", "A"}, {"address", "x"}, {"payment_due_days", 1.5}}, 422, ""},
    };
    for (const auto& c : cases) {
        auto res = server.post("/api/clients", c.body);
        EXPECT_EQ(res.status, c.status) << c.what << ": " << res.body;
        if (!c.detail.empty()) {
            EXPECT_EQ(res.json_body()["detail"], c.detail) << c.what;
        } else {
            EXPECT_TRUE(res.json_body()["detail"].is_array()) << c.what;
        }
    }
    // No refused create may leave a client behind.
    EXPECT_EQ(server.get("/api/clients").json_body()["clients"].size(), 0u);

    // The validation list locates the missing field as body.name.
    auto missing_name = server.post("/api/clients", {{"address", "x"}}).json_body();
    EXPECT_EQ(missing_name["detail"][0]["loc"], (json{"body", "name"}));
}

// PUT replaces the whole client. Any field left out goes back to its default, and the custom
// fields are emptied.
TEST_F(ClientsApi, PutReplacesTheWholeClient) {
    const long long id = make_client("ACME", {{"currency", "EUR"},
                                              {"payment_due_days", 10},
                                              {"hourly_rate", 80},
                                              {"background_color", "#000000"},
                                              {"email", "a@b.ro"},
                                              {"custom_fields", {{"CUI", "RO1"}}}});
    auto res = server.put("/api/clients/" + cid(id), {{"name", "ACME 2"}, {"address", "New"}});
    ASSERT_EQ(res.status, 200) << res.body;
    auto body = res.json_body();
    EXPECT_EQ(body["name"], "ACME 2");
    EXPECT_EQ(body["currency"], "RON");
    EXPECT_EQ(body["payment_due_days"], 30);
    EXPECT_EQ(body["hourly_rate"], 0.0);
    EXPECT_EQ(body["background_color"], "#f8f9fa");
    EXPECT_EQ(body["email"], "");
    EXPECT_EQ(body["custom_fields"], json::object());
    EXPECT_EQ(server.get("/api/clients/" + cid(id)).json_body(), body);
    // The old custom field row is deleted, not just hidden from the answer.
    EXPECT_EQ(query_one("SELECT COUNT(*) FROM client_custom_fields"), "0");

    // Updates skip the creation checks.
    res = server.put("/api/clients/" + cid(id), {{"name", ""}, {"address", "x"}, {"hourly_rate", -5},
                                                 {"custom_fields", {{"CUI", "RO2"}, {"empty", ""}}}});
    // An empty name and a negative rate are accepted on update. An empty custom value is still
    // dropped, leaving only CUI.
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body()["name"], "");
    EXPECT_EQ(res.json_body()["hourly_rate"], -5.0);
    EXPECT_EQ(res.json_body()["custom_fields"], (json{{"CUI", "RO2"}}));
}

// GET, PUT and DELETE of an unknown id share one 404 detail. An id that is not a number fails path
// validation with 422.
TEST_F(ClientsApi, UnknownClientAnswers404AndBadIdsAnswer422) {
    const std::string detail = "Client '999' not found";
    auto get = server.get("/api/clients/999");
    EXPECT_EQ(get.status, 404);
    EXPECT_EQ(get.json_body()["detail"], detail);
    auto put = server.put("/api/clients/999", {{"name", "A"}, {"address", "x"}});
    EXPECT_EQ(put.status, 404);
    EXPECT_EQ(put.json_body()["detail"], detail);
    auto del = server.del("/api/clients/999");
    EXPECT_EQ(del.status, 404);
    EXPECT_EQ(del.json_body()["detail"], detail);

    auto bad = server.get("/api/clients/abc");
    EXPECT_EQ(bad.status, 422);
    EXPECT_EQ(bad.json_body()["detail"][0]["loc"], (json{"path", "client_id"}));
}

// A client is active when it has a contract with a status other than INACTIVE that has started by
// today and has no end date or ends today or later.
TEST_F(ClientsApi, ActiveFilterFollowsContractsRunningToday) {
    const long long running = make_client("Running");
    // The end date is today, and the contract still counts as running, so the end day is
    // inclusive.
    make_contract(running, {{"start_date", local_date(-30) + "T00:00:00"}, {"end_date", local_date(0) + "T00:00:00"}});
    const long long ended = make_client("Ended");
    make_contract(ended, {{"start_date", local_date(-30) + "T00:00:00"}, {"end_date", local_date(-1) + "T00:00:00"}});
    const long long future = make_client("Future");
    make_contract(future, {{"start_date", local_date(1) + "T00:00:00"}});
    const long long inactive = make_client("Inactive");
    make_contract(inactive, {{"start_date", local_date(-30) + "T00:00:00"}, {"status", "INACTIVE"}});
    const long long open_ended = make_client("Open");
    // An offset on the start is dropped, not converted: still runs today.
    make_contract(open_ended, {{"start_date", local_date(-1) + "T23:00:00-12:00"}});
    // A client with no contract at all is never active.
    make_client("None");

    // Each name is tagged + or - from is_active, so one comparison checks both the filter and the
    // flag.
    auto names = [&](const std::string& query) {
        std::vector<std::string> out;
        const json body = server.get("/api/clients" + query).json_body();
        for (const auto& c : body["clients"])
            out.push_back(c["name"].get<std::string>() + (c["is_active"].get<bool>() ? "+" : "-"));
        return out;
    };
    EXPECT_EQ(names("?active=true"), (std::vector<std::string>{"Open+", "Running+"}));
    EXPECT_EQ(names("?active=false"), (std::vector<std::string>{"Ended-", "Future-", "Inactive-", "None-"}));
    // With no filter, all six clients come back in name order.
    EXPECT_EQ(names(""), (std::vector<std::string>{"Ended-", "Future-", "Inactive-", "None-", "Open+", "Running+"}));
    EXPECT_EQ(server.get("/api/clients/" + cid(running)).json_body()["is_active"], true);
    EXPECT_EQ(server.get("/api/clients/" + cid(future)).json_body()["is_active"], false);
    // A value for active that is not a boolean fails validation with 422.
    EXPECT_EQ(server.get("/api/clients?active=maybe").status, 422);
}

// Names sort by bytes: uppercase ASCII comes before lowercase, and "Ștefan" comes last because its
// UTF-8 lead byte is above 0x7F.
TEST_F(ClientsApi, ListIsInByteOrderOfNames) {
    for (const char* name : {"beta", "Alpha", "alpha", "Beta", "Ștefan"}) make_client(name);
    std::vector<std::string> names;
    const json body = server.get("/api/clients").json_body();
    for (const auto& c : body["clients"]) names.push_back(c["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Beta", "alpha", "beta", "Ștefan"}));
}

// Search matches the name, the description or the email.
TEST_F(ClientsApi, SearchMatchesNameDescriptionAndEmail) {
    make_client("ACME SRL");
    make_client("Beta", {{"description", "acme partner"}});
    make_client("Gamma", {{"email", "office@acme.ro"}});
    make_client("Ș Company");
    make_client("Delta 100%");

    struct Case {
        std::string q;
        std::vector<std::string> names;
    };
    // q is put into the URL as written, so non-ASCII letters and % are sent percent-escaped.
    // "100%25" sends "100%", and it matches only "Delta 100%". A literal % is therefore not a
    // wildcard, while _ is. "acme" matches regardless of ASCII case, and an empty q returns every
    // client.
    const std::vector<Case> cases = {
        {"acme", {"ACME SRL", "Beta", "Gamma"}},
        {"", {"ACME SRL", "Beta", "Delta 100%", "Gamma", "Ș Company"}},
        {"%C3%88", {}},                     // "È": no case folding outside A to Z
        {"%C8%99", {}},                     // "ș" does not find "Ș"
        {"%C8%98", {"Ș Company"}},          // "Ș" does
        {"100%25", {"Delta 100%"}},
        {"a_x", {}},
        {"c_e", {"ACME SRL", "Beta", "Gamma"}},  // _ matches any one character
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        auto res = server.get("/api/clients/search?q=" + c.q);
        ASSERT_EQ(res.status, 200) << c.q << ": " << res.body;
        std::vector<std::string> names;
        const json body = res.json_body();
        for (const auto& client : body["clients"]) names.push_back(client["name"]);
        EXPECT_EQ(names, c.names) << "q=" << c.q;
    }
    // Leaving q out entirely fails validation with 422, located at query.q.
    auto missing = server.get("/api/clients/search");
    EXPECT_EQ(missing.status, 422);
    EXPECT_EQ(missing.json_body()["detail"][0]["loc"], (json{"query", "q"}));
}

// Deleting a client removes its custom fields, contracts and projects. The other client's rows
// stay, one of each.
TEST_F(ClientsApi, DeleteTakesCustomFieldsContractsAndProjectsAlong) {
    const long long gone = make_client("Gone", {{"custom_fields", {{"CUI", "RO1"}}}});
    make_contract(gone);
    make_project(gone, "Website");
    const long long kept = make_client("Kept", {{"custom_fields", {{"CUI", "RO2"}}}});
    make_contract(kept);
    make_project(kept, "Website");

    auto res = server.del("/api/clients/" + cid(gone));
    EXPECT_EQ(res.status, 204);
    // A 204 answer carries no body.
    EXPECT_TRUE(res.body.empty());
    EXPECT_EQ(server.get("/api/clients/" + cid(gone)).status, 404);
    EXPECT_EQ(query_one("SELECT COUNT(*) FROM client_custom_fields WHERE client_id = " + cid(gone)), "0");
    EXPECT_EQ(query_one("SELECT COUNT(*) FROM client_contracts WHERE client_id = " + cid(gone)), "0");
    EXPECT_EQ(query_one("SELECT COUNT(*) FROM client_projects WHERE client_id = " + cid(gone)), "0");
    EXPECT_EQ(query_one("SELECT COUNT(*) FROM client_custom_fields"), "1");
    EXPECT_EQ(query_one("SELECT COUNT(*) FROM client_contracts"), "1");
    EXPECT_EQ(query_one("SELECT COUNT(*) FROM client_projects"), "1");
    // A second delete of the same client answers 404.
    EXPECT_EQ(server.del("/api/clients/" + cid(gone)).status, 404);
}

// Another table refers to the client with no delete action, so the delete fails on the foreign
// key. The custom field, contract and project must all remain, so none of the delete is applied.
TEST_F(ClientsApi, RefusedDeleteChangesNothing) {
    const long long id = make_client("Busy", {{"custom_fields", {{"CUI", "RO1"}}}});
    make_contract(id);
    make_project(id, "Website");
    // A table that refers to clients without a delete action, the way time records do.
    exec_sql("CREATE TABLE hold_refs (id INTEGER PRIMARY KEY, client_id INTEGER NOT NULL REFERENCES clients (id));"
             "INSERT INTO hold_refs (client_id) VALUES (" + cid(id) + ");");

    auto res = server.del("/api/clients/" + cid(id));
    EXPECT_EQ(res.status, 500) << res.body;
    EXPECT_NE(res.json_body()["detail"].get<std::string>().find("FOREIGN KEY constraint failed"), std::string::npos)
        << res.body;
    // The client can still be read after the refused delete.
    EXPECT_EQ(server.get("/api/clients/" + cid(id)).status, 200);
    EXPECT_EQ(query_one("SELECT COUNT(*) FROM client_custom_fields"), "1");
    EXPECT_EQ(query_one("SELECT COUNT(*) FROM client_contracts"), "1");
    EXPECT_EQ(query_one("SELECT COUNT(*) FROM client_projects"), "1");
}
