#include <gtest/gtest.h>

#include "api/rest/framework/schema.h"

using namespace quorvel::http;
using quorvel::json;

namespace {

const Schema kSchema{
    Field::string("name"),
    Field::integer("count").optional(5),
    Field::number("rate").optional(1.0),
    Field::boolean("flag").optional(false),
    Field::string("note").optional(),
    Field::array("tags", Field::string("tag")).optional(json::array()),
};

}  // namespace

TEST(Schema, AppliesDefaultsAndCoercesLaxInputs) {
    std::vector<ValidationIssue> issues;
    json out = kSchema.validate(json::parse(R"({"name":"x","count":"7","rate":3,"flag":"yes","extra":1})"),
                                json::array({"body"}), issues);
    ASSERT_TRUE(issues.empty());
    EXPECT_EQ(out["name"], "x");
    EXPECT_EQ(out["count"], 7);
    EXPECT_EQ(out["rate"], 3);
    EXPECT_EQ(out["flag"], true);
    EXPECT_TRUE(out["note"].is_null());
    EXPECT_EQ(out["tags"], json::array());
    EXPECT_FALSE(out.contains("extra"));
}

TEST(Schema, ReportsEveryIssueWithItsLocation) {
    struct Case {
        const char* body;
        const char* type;
        json loc;
    };
    const Case cases[] = {
        {R"({})", "missing", json::array({"body", "name"})},
        {R"({"name":5})", "string_type", json::array({"body", "name"})},
        {R"({"name":null})", "string_type", json::array({"body", "name"})},
        {R"({"name":"a","count":"x"})", "int_parsing", json::array({"body", "count"})},
        {R"({"name":"a","count":1.5})", "int_from_float", json::array({"body", "count"})},
        {R"({"name":"a","rate":"abc"})", "float_parsing", json::array({"body", "rate"})},
        {R"({"name":"a","flag":"maybe"})", "bool_parsing", json::array({"body", "flag"})},
        {R"({"name":"a","tags":[1]})", "string_type", json::array({"body", "tags", 0})},
        {R"({"name":"a","tags":"x"})", "list_type", json::array({"body", "tags"})},
    };
    for (const auto& c : cases) {
        std::vector<ValidationIssue> issues;
        kSchema.validate(json::parse(c.body), json::array({"body"}), issues);
        ASSERT_EQ(issues.size(), 1u) << c.body;
        EXPECT_EQ(issues[0].type, c.type) << c.body;
        EXPECT_EQ(issues[0].loc, c.loc) << c.body;
        EXPECT_FALSE(issues[0].msg.empty());
    }
}

TEST(Schema, CustomCheckReportsValueError) {
    const Schema schema{Field::string("code").with_check([](json& v) -> std::optional<std::string> {
        if (v.get<std::string>().size() != 3) return "code must have 3 characters";
        return std::nullopt;
    })};
    std::vector<ValidationIssue> issues;
    schema.validate(json{{"code", "ab"}}, json::array({"body"}), issues);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].type, "value_error");
    EXPECT_EQ(issues[0].msg, "Value error, code must have 3 characters");
}
