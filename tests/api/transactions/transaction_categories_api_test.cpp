/*
 * Tests the transaction category endpoints under kBase, each test against a fresh TestServer. It
 * covers creation with defaults and a trimmed name, the list order, the validation refusals,
 * partial PATCH updates where parent_id -1 means top level, and deletion. The fixture's helpers
 * post a body and expect 201, read the listed names in server order, and open the server's SQLite
 * file directly so a test can insert rows itself. Categories go at most one level deep: a
 * top-level category and its subcategories.
 */
#include <gtest/gtest.h>

#include "persistence/database/sqlite.h"
#include "support/test_server.h"

using namespace quorvel::testing;
using quorvel::db::Connection;

namespace {

constexpr const char* kBase = "/api/transaction-categories";

// Each test has a server of its own: the list order is about every category there is.
class TransactionCategoriesApi : public ::testing::Test {
protected:
    TestServer server;

    // A non-201 answer is recorded as a failure, but whatever JSON came back is still returned, so
    // the calling test goes on.
    json create_from(const json& body) {
        auto res = server.post(kBase, body);
        EXPECT_EQ(res.status, 201) << body << res.body;
        return res.json_body();
    }
    // When there is no parent, parent_id is left out of the body rather than sent as null.
    json create(const std::string& name, std::optional<int64_t> parent_id = std::nullopt) {
        json body = {{"name", name}};
        if (parent_id) body["parent_id"] = *parent_id;
        return create_from(body);
    }
    static std::string path(int64_t id) { return std::string(kBase) + "/" + std::to_string(id); }
    // Keeps the server's order, which the tests compare exactly.
    std::vector<std::string> listed_names() {
        auto res = server.get(kBase);
        EXPECT_EQ(res.status, 200) << res.body;
        std::vector<std::string> names;
        for (const auto& c : res.json_body()) names.push_back(c["name"]);
        return names;
    }
    // Opens a new connection on each call to the default data set's database file under the
    // server's base folder.
    Connection database() { return Connection(server.base_dir() / "data/default/quorvel.db"); }
};

// Builds long names. Since 'ă' takes two bytes in UTF-8, repeat("ă", 100) is 100 characters but
// 200 bytes.
std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST_F(TransactionCategoriesApi, CreatedWithDefaultsAndListedTopLevelFirstThenByParent) {
    // The padded name comes back trimmed. The missing color, description and parent_id default to
    // #6B7280, an empty string and null.
    const json utilities = create_from(json{{"name", "  Utilitati "}});
    EXPECT_EQ(utilities, (json{{"id", utilities["id"]},
                               {"name", "Utilitati"},
                               {"color", "#6B7280"},
                               {"description", ""},
                               {"parent_id", nullptr}}));
    // An explicit null parent_id acts like an absent one.
    const json travel = create_from(json{{"name", "Transport"}, {"color", "#3B82F6"}, {"description", " zboruri "},
                                    {"parent_id", nullptr}});
    EXPECT_EQ(travel["color"], "#3B82F6");
    EXPECT_EQ(travel["description"], " zboruri ") << "only the name is trimmed";

    const int64_t u = utilities["id"], t = travel["id"];
    // Created out of order, so that the list's order is its own and not the insertion order.
    create("Taxi", t);
    create("gaz", u);
    create("Apa", u);
    create("Avion", t);
    create("Zbor intern", std::nullopt);
    create("alte cheltuieli", std::nullopt);
    create("Energie", u);
    // 'Ă' begins with a byte above every ASCII letter, so it sorts after "gaz". In the expected
    // list, Utilitati's subcategories come before Transport's even though "Transport" sorts first
    // by name, which matches grouping by parent id, since Utilitati was created first.
    const json sub = create("Ăsta", u);
    EXPECT_EQ(sub["parent_id"], u);

    // Names by bytes: capitals before small letters, accented letters last.
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"Transport", "Utilitati", "Zbor intern", "alte cheltuieli",
                                                        "Apa", "Energie", "gaz", "Ăsta", "Avion", "Taxi"}));
}

TEST_F(TransactionCategoriesApi, RefusalsAnswerWithTheirRule) {
    const int64_t top = create("Chirie")["id"];
    const int64_t sub = create("Birou", top)["id"];
    // This category has no subcategories.
    const int64_t other = create(repeat("ă", 100))["id"];  // the limit counts characters, not bytes
    struct Case {
        std::string method, path;
        json body;
        int status;
        std::string detail;  // the whole detail, or for 422 a part of the answer
    };
    const Case cases[] = {
        {"POST", kBase, {{"name", "   "}}, 400, "Category name cannot be empty"},
        {"POST", kBase, {{"name", repeat("a", 101)}}, 400, "Category name cannot exceed 100 characters"},
        {"POST", kBase, {{"name", repeat("ă", 101)}}, 400, "Category name cannot exceed 100 characters"},
        {"POST", kBase, {{"name", "X"}, {"parent_id", 9999}}, 400, "Parent category 9999 not found"},
        {"POST", kBase, {{"name", "X"}, {"parent_id", sub}}, 400,
         "Subcategories cannot be nested more than one level deep"},
        {"POST", kBase, {{"color", "#000000"}}, 422, "\"name\""},
        {"POST", kBase, {{"name", "X"}, {"color", nullptr}}, 422, "\"color\""},
        {"PATCH", path(9999), {{"name", "X"}}, 400, "Category 9999 not found"},
        {"PATCH", path(9999), json::object(), 400, "Category 9999 not found"},
        {"PATCH", path(top), {{"name", " \t"}}, 400, "Category name cannot be empty"},
        {"PATCH", path(top), {{"parent_id", 9999}}, 400, "Parent category 9999 not found"},
        {"PATCH", path(top), {{"parent_id", -2}}, 400, "Parent category -2 not found"},
        {"PATCH", path(top), {{"parent_id", sub}}, 400, "Subcategories cannot be nested more than one level deep"},
        {"PATCH", path(top), {{"parent_id", top}}, 400, "A category cannot be its own parent"},
        {"PATCH", path(top), {{"parent_id", other}}, 400, "A category with subcategories cannot become a subcategory"},
        {"PATCH", path(top), {{"parent_id", "unu"}}, 422, "\"parent_id\""},
        {"DELETE", path(9999), nullptr, 404, "Category 9999 not found"},
    };
    // Checks for a missing name or a null color give 422, not 400. A PATCH on a missing id gives
    // 400 even with an empty body, while DELETE gives 404. parent_id -2 is looked up as an id,
    // unlike -1. Moving top under other is refused because top has the subcategory Birou.
    for (const auto& c : cases) {
        auto res = c.method == "POST"    ? server.post(c.path, c.body)
                   : c.method == "PATCH" ? server.patch(c.path, c.body)
                                         : server.del(c.path);
        EXPECT_EQ(res.status, c.status) << c.method << " " << c.path << " " << c.body << " " << res.body;
        // A 422 body is a validation error list, so only a fragment naming the bad field is
        // searched for. Other statuses carry a plain detail string.
        if (c.status == 422) EXPECT_NE(res.body.find(c.detail), std::string::npos) << res.body;
        else EXPECT_EQ(res.json_body()["detail"], c.detail) << c.method << " " << c.body;
    }
    // Nothing refused was stored or changed.
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"Chirie", repeat("ă", 100), "Birou"}));
}

TEST_F(TransactionCategoriesApi, PatchChangesOnlyWhatIsGivenAndMinusOneMakesTopLevel) {
    const json food = create_from(json{{"name", "Mancare"}, {"color", "#10B981"}, {"description", "zilnic"}});
    const json travel = create("Transport");
    const json taxi = create("Taxi", food["id"].get<int64_t>());
    const std::string taxi_path = path(taxi["id"]);

    // An empty object and an object of all nulls both leave Taxi as created: null counts as "not
    // given", so PATCH cannot clear a field by sending null.
    for (const json& unchanged : {json::object(), json{{"name", nullptr}, {"color", nullptr},
                                                       {"description", nullptr}, {"parent_id", nullptr}}}) {
        auto res = server.patch(taxi_path, unchanged);
        ASSERT_EQ(res.status, 200) << res.body;
        EXPECT_EQ(res.json_body(), taxi) << unchanged;
    }

    struct Step {
        json patch;
        json expected;  // the fields that must read back so
    };
    // The steps run in order on the same category, and each one checks only the fields it lists.
    // The -1 step moves Taxi from Transport to the top level.
    const Step steps[] = {
        {{{"name", "  Taxi si ride-sharing "}}, {{"name", "Taxi si ride-sharing"}, {"parent_id", food["id"]}}},
        {{{"parent_id", travel["id"]}}, {{"parent_id", travel["id"]}, {"name", "Taxi si ride-sharing"}}},
        {{{"color", " red "}, {"description", ""}}, {{"color", " red "}, {"description", ""}}},
        {{{"parent_id", -1}}, {{"parent_id", nullptr}, {"color", " red "}}},
        // Renaming is held only to a non-empty name, not to the length limit of creation.
        {{{"name", repeat("b", 150)}}, {{"name", repeat("b", 150)}}},
    };
    for (const auto& step : steps) {
        auto res = server.patch(taxi_path, step.patch);
        ASSERT_EQ(res.status, 200) << step.patch << res.body;
        const json body = res.json_body();
        // Fields a step does not list are not checked; the id must never change.
        for (const auto& [key, value] : step.expected.items()) EXPECT_EQ(body[key], value) << step.patch << key;
        EXPECT_EQ(body["id"], taxi["id"]);
    }
    // The renamed Taxi is now top-level, so it lists among the top-level names, with 'b' after the
    // capitals.
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"Mancare", "Transport", repeat("b", 150)}));

    // A category with subcategories of its own may still be put under another one.
    create("Restaurante", food["id"].get<int64_t>());
    auto res = server.patch(path(food["id"]), json{{"parent_id", travel["id"]}});
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body()["parent_id"], travel["id"]);
}

TEST_F(TransactionCategoriesApi, DeletingLeavesSubcategoriesAndTransactionsPointingAtIt) {
    const int64_t parent = create("Abonamente")["id"];
    const int64_t child = create("Software", parent)["id"];
    // The transaction is inserted directly with SQL, and its category_id points at the parent
    // about to be deleted.
    database().exec(
        "INSERT INTO bank_transactions (transaction_hash, account_number, processing_date, amount, currency, "
        "category_id, import_date, created_at, updated_at) VALUES ('h1', 'RO49INGB0000999900000001', "
        "'2026-12-01', -49.99, 'RON', " + std::to_string(parent) + ", '2026-12-02', '2026-12-02', '2026-12-02')");

    // Deleting does not cascade: the child keeps parent_id pointing at the deleted row.
    EXPECT_EQ(server.del(path(parent)).status, 204);
    auto res = server.get(kBase);
    ASSERT_EQ(res.status, 200);
    EXPECT_EQ(res.json_body(), (json::array({{{"id", child},
                                               {"name", "Software"},
                                               {"color", "#6B7280"},
                                               {"description", ""},
                                               {"parent_id", parent}}})));
    auto conn = database();
    auto stmt = conn.prepare("SELECT category_id FROM bank_transactions WHERE transaction_hash = 'h1'");
    ASSERT_TRUE(stmt.step());
    // The transaction still holds the deleted category's id.
    EXPECT_EQ(stmt.get_int(0), parent);

    res = server.del(path(parent));
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.json_body()["detail"], "Category " + std::to_string(parent) + " not found");
    // Its orphaned subcategory can be made top-level again, and a new subcategory cannot hang under it.
    res = server.post(kBase, json{{"name", "X"}, {"parent_id", parent}});
    EXPECT_EQ(res.json_body()["detail"], "Parent category " + std::to_string(parent) + " not found");
    res = server.patch(path(child), json{{"parent_id", -1}});
    EXPECT_EQ(res.json_body()["parent_id"], nullptr);
}

}  // namespace
