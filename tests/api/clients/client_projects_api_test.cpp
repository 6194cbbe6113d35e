/*
 * Tests the project endpoints nested under a client: create, read, update, list and delete, all
 * reached through projects_path. The tests check trimming and null handling of text fields, name
 * uniqueness within one client, which refusals answer 400, 422 or 500, the listing order and the
 * inactive filter, and that a project can be reached only through its owner's path. Clients and
 * projects are made with the fixture helpers make_client and make_project.
 */
#include "api/clients/clients_fixture.h"

using namespace quorvel::testing;

namespace {

// Builds the collection path for any id. The id is not checked against existing clients, which
// lets tests aim at unknown clients.
std::string projects_path(long long client_id) { return "/api/clients/" + std::to_string(client_id) + "/projects"; }

}  // namespace

// The name is trimmed, a whitespace-only description is stored as null, and the integer override
// 75 comes back as 75.0.
TEST_F(ClientsApi, ProjectCreationTrimsAndAnswersTheStoredProject) {
    const long long client = make_client("ACME");
    auto res = server.post(projects_path(client),
                           {{"name", "  Website Redesign "}, {"description", "  "}, {"hourly_rate_override", 75}});
    ASSERT_EQ(res.status, 200) << res.body;
    // Comparing ordered values checks the key order of the answer as well as the values.
    EXPECT_EQ(ordered::parse(res.body), ordered::parse(R"({"id": 1, "client_id": )" + cid(client) + R"(,
        "name": "Website Redesign", "description": null, "is_active": true, "hourly_rate_override": 75.0})"));
    // The project has id 1 because it is the first one created in this test.
    EXPECT_EQ(server.get(projects_path(client) + "/1").json_body(), res.json_body());
}

// A duplicate name is refused within one client but allowed for another client. The same rule
// applies when renaming.
TEST_F(ClientsApi, ProjectNamesAreUniqueWithinAClientAsSent) {
    const long long client = make_client("ACME");
    const long long other = make_client("Other");
    make_project(client, "Alpha");
    // "Alpha" was already made for this client by make_project.
    auto dup = server.post(projects_path(client), {{"name", "Alpha"}});
    EXPECT_EQ(dup.status, 400);
    EXPECT_EQ(dup.json_body()["detail"], "Project with name 'Alpha' already exists for this client");
    // The other client has no Alpha yet, so the same name is accepted there.
    EXPECT_EQ(server.post(projects_path(other), {{"name", "Alpha"}}).status, 200);
    // Compared before trimming, so this passes and stores a second "Alpha".
    auto spaced = server.post(projects_path(client), {{"name", " Alpha"}});
    EXPECT_EQ(spaced.status, 200);
    EXPECT_EQ(spaced.json_body()["name"], "Alpha");

    const long long beta = make_project(client, "Beta");
    // Renaming Beta to a name another project already holds is refused with the create message.
    auto rename = server.put(projects_path(client) + "/" + cid(beta), {{"name", "Alpha"}});
    EXPECT_EQ(rename.status, 400);
    EXPECT_EQ(rename.json_body()["detail"], "Project with name 'Alpha' already exists for this client");
    // Keeping its own name is no duplicate.
    EXPECT_EQ(server.put(projects_path(client) + "/" + cid(beta), {{"name", "Beta"}}).status, 200);
}

// The table pairs each invalid body with the status and, where one is given, the detail text.
TEST_F(ClientsApi, ProjectChecksAnswer400And422) {
    const long long client = make_client("ACME");
    const long long id = make_project(client, "Alpha");
    struct Case {
        std::string method;
        json body;
        int status;
        std::string detail;
    };
    // POST and PUT word the blank-name refusal differently. A rate as small as -0.01 is still
    // refused, and a PUT without a name, or an is_active that is not a boolean, fails validation
    // with 422.
    const std::vector<Case> cases = {
        {"POST", {{"name", "   "}}, 400, "Project name is required"},
        {"POST", {{"name", "B"}, {"hourly_rate_override", -1}}, 400, "Hourly rate override must be non-negative"},
        {"POST", json::object(), 422, ""},
        {"POST", {{"name", "B"}, {"is_active", "sometimes"}}, 422, ""},
        {"PUT", {{"name", " "}}, 400, "Project name cannot be empty"},
        {"PUT", {{"name", "A"}, {"hourly_rate_override", -0.01}}, 400, "Hourly rate override must be non-negative"},
        {"PUT", {{"description", "x"}}, 422, ""},
    };
    for (const auto& c : cases) {
        const std::string path = c.method == "POST" ? projects_path(client) : projects_path(client) + "/" + cid(id);
        auto res = c.method == "POST" ? server.post(path, c.body) : server.put(path, c.body);
        EXPECT_EQ(res.status, c.status) << c.method << " " << c.body << ": " << res.body;
        // An empty detail marks a validation failure, where only the status is checked.
        if (!c.detail.empty()) {
            EXPECT_EQ(res.json_body()["detail"], c.detail);
        }
    }
    // None of the refused PUTs changed the stored name.
    EXPECT_EQ(server.get(projects_path(client) + "/" + cid(id)).json_body()["name"], "Alpha");

    // An unknown client is not checked up front. The insert hits the foreign key and answers 500,
    // and the row count stays at the single Alpha.
    auto unknown_client = server.post(projects_path(999), {{"name", "Orphan"}});
    EXPECT_EQ(unknown_client.status, 500);
    EXPECT_NE(unknown_client.json_body()["detail"].get<std::string>().find("FOREIGN KEY"), std::string::npos);
    EXPECT_EQ(query_one("SELECT COUNT(*) FROM client_projects"), "1");
}

// Covers how PUT treats null, blank and zero values, and how it changes is_active.
TEST_F(ClientsApi, ProjectUpdateRulesForDescriptionOverrideAndActivity) {
    const long long client = make_client("ACME");
    const long long id = make_project(client, "Alpha", {{"description", "First phase"}, {"hourly_rate_override", 60}});
    const std::string path = projects_path(client) + "/" + cid(id);

    // A null description keeps the old one; a null override removes it.
    auto res = server.put(path, {{"name", "Alpha"}, {"description", nullptr}});
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body()["description"], "First phase");
    EXPECT_EQ(res.json_body()["hourly_rate_override"], nullptr);

    // Name and description are both trimmed. An override of 0 is kept as 0.0, not cleared to null.
    res = server.put(path, {{"name", " Alpha 2 "}, {"description", "  Second  "}, {"hourly_rate_override", 0}});
    EXPECT_EQ(res.json_body()["name"], "Alpha 2");
    EXPECT_EQ(res.json_body()["description"], "Second");
    EXPECT_EQ(res.json_body()["hourly_rate_override"], 0.0);

    // An empty description clears the stored one to null, which is unlike a null value, where the
    // old description is kept.
    res = server.put(path, {{"name", "Alpha 2"}, {"description", ""}, {"is_active", false}});
    EXPECT_EQ(res.json_body()["description"], nullptr);
    EXPECT_EQ(res.json_body()["is_active"], false);
    // A later GET shows the same project as the PUT answer, so the update was stored.
    EXPECT_EQ(server.get(path).json_body(), res.json_body());
}

// Lists sort names by byte order, so "Alpha" < "Zeta" < "alpha" because uppercase ASCII sorts
// before lowercase. The inactive Beta appears only when include_inactive=true.
TEST_F(ClientsApi, InactiveProjectsAreListedOnlyWhenAskedFor) {
    const long long client = make_client("ACME");
    make_project(client, "Zeta");
    make_project(client, "Beta", {{"is_active", false}});
    make_project(client, "alpha");
    make_project(client, "Alpha");
    make_project(make_client("Other"), "Elsewhere");

    auto names = [&](const std::string& query) {
        const json body = server.get(projects_path(client) + query).json_body();
        std::vector<std::string> out;
        for (const auto& p : body) out.push_back(p["name"]);
        return out;
    };
    EXPECT_EQ(names(""), (std::vector<std::string>{"Alpha", "Zeta", "alpha"}));
    EXPECT_EQ(names("?include_inactive=true"), (std::vector<std::string>{"Alpha", "Beta", "Zeta", "alpha"}));
    EXPECT_EQ(names("?include_inactive=false"), (std::vector<std::string>{"Alpha", "Zeta", "alpha"}));
    // A client id with no projects, here one that does not exist, lists as an empty array.
    EXPECT_EQ(server.get(projects_path(4242)).json_body(), json::array());
}

// A project reached through another client's path is not found for GET, PUT or DELETE, and it
// keeps its data.
TEST_F(ClientsApi, ProjectsOfAnotherClientAreNotFoundAndStayUnchanged) {
    const long long owner = make_client("Owner");
    const long long stranger = make_client("Stranger");
    const long long id = make_project(owner, "Alpha", {{"description", "mine"}});
    const std::string foreign = projects_path(stranger) + "/" + cid(id);

    // The braced list runs get, put and del left to right before the loop checks them, so the
    // delete is tried last, after the rename attempt.
    for (const auto& res : {server.get(foreign), server.put(foreign, {{"name", "Taken"}}), server.del(foreign)}) {
        EXPECT_EQ(res.status, 404) << res.body;
        EXPECT_EQ(res.json_body()["detail"], "Project not found for this client");
    }
    const json kept = server.get(projects_path(owner) + "/" + cid(id)).json_body();
    EXPECT_EQ(kept["name"], "Alpha");
    EXPECT_EQ(kept["description"], "mine");

    const std::string missing = projects_path(owner) + "/999";
    // An id that does not exist gets a different detail naming the id, not the "for this client"
    // message.
    for (const auto& res : {server.get(missing), server.put(missing, {{"name", "X"}}), server.del(missing)}) {
        EXPECT_EQ(res.status, 404) << res.body;
        EXPECT_EQ(res.json_body()["detail"], "Project '999' not found");
    }

    const std::string own = projects_path(owner) + "/" + cid(id);
    // Through the owner's own path, the delete succeeds and the project is then gone.
    EXPECT_EQ(server.del(own).status, 204);
    EXPECT_EQ(server.get(own).status, 404);
}
