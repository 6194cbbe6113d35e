/*
 * Tests the Schema validator and its text coercion helpers. validate fills defaults, converts lax
 * inputs and drops unknown keys, and each problem becomes a ValidationIssue. That issue holds a
 * type, a location built from the given prefix, a message and a trimmed copy of the input.
 * coerce_text parses text such as query values, and coerce_path_text is stricter for path
 * integers.
 */
#include <gtest/gtest.h>

#include "api/rest/framework/schema.h"

using namespace quorvel::http;
using quorvel::json;

namespace {

// Only name is required; note is optional without a default, so an absent note comes back as null.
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
    // The string "7" becomes 7, the integer 3 is accepted as a number, "yes" becomes true, and the
    // unknown key extra is dropped without an issue.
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
    // Each body yields exactly one issue. A null name counts as a wrong type, not as missing, and
    // an element's location ends with its index. A plain string is not taken as a one-element
    // list.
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
    // The text the check returns is prefixed with "Value error, ".
    EXPECT_EQ(issues[0].msg, "Value error, code must have 3 characters");
}

// Text is a number only when all of it is: a NUL byte or trailing text must not leave one behind.
TEST(Schema, TextIsANumberOnlyWhenAllOfItIs) {
    const Field count = Field::integer("count");
    const Field rate = Field::number("rate");
    const json loc = json::array({"query", "x"});
    const struct {
        const Field* field;
        std::string text;
        json value;  // null: refused
    } cases[] = {
        {&count, "12", 12},
        {&count, " 12 ", 12},
        {&count, "-3", -3},
        {&count, std::string("12\0abc", 6), nullptr},
        {&count, std::string("12\0", 3), nullptr},
        {&count, "12abc", nullptr},
        {&count, "99999999999999999999", nullptr},
        {&rate, "2.5", 2.5},
        {&rate, std::string("2.5\0x", 5), nullptr},
        {&rate, "1e400", nullptr},
    };
    // A refused text gives null plus at least one issue. Whitespace around the digits is accepted.
    // An embedded NUL, trailing text, a 20-digit value that does not fit a signed 64-bit integer,
    // and 1e400 past the range of a double are all refused.
    for (const auto& c : cases) {
        std::vector<ValidationIssue> issues;
        const json out = coerce_text(*c.field, c.text, loc, issues);
        EXPECT_EQ(issues.empty(), !c.value.is_null()) << json(c.text).dump();
        EXPECT_EQ(out, c.value) << json(c.text).dump();
    }
}

TEST(Schema, PathIntegersAreDigitsOnly) {
    Field id = Field::integer("client_id");
    const json loc = json::array({"path", "client_id"});
    // Unlike coerce_text, path integers refuse spaces, any sign, decimals and empty text, and each
    // refusal records the raw text as the issue input.
    for (const std::string& text : {std::string("1\0abc", 5), std::string(" 1"), std::string("+1"),
                                    std::string("-1"), std::string("1.0"), std::string(""),
                                    std::string("99999999999999999999")}) {
        std::vector<ValidationIssue> issues;
        EXPECT_TRUE(coerce_path_text(id, text, loc, issues).is_null()) << json(text).dump();
        ASSERT_EQ(issues.size(), 1u) << json(text).dump();
        EXPECT_EQ(issues[0].type, "int_parsing");
        EXPECT_EQ(issues[0].input, text);
    }
    std::vector<ValidationIssue> issues;
    EXPECT_EQ(coerce_path_text(id, "0042", loc, issues), 42);
    // The fifth argument allows one leading minus, and -3001234567 needs more than 32 bits, so the
    // full 64-bit range is kept.
    EXPECT_EQ(coerce_path_text(id, "-3001234567", loc, issues, true), -3001234567LL);
    EXPECT_TRUE(issues.empty());
    // Even with negatives allowed, a lone or doubled minus, a space after it and a plus are
    // refused. issues is not cleared in between, so the four failures add up to exactly four.
    for (const char* text : {"-", "--1", "- 1", "+1"}) {
        EXPECT_TRUE(coerce_path_text(id, text, loc, issues, true).is_null()) << text;
    }
    EXPECT_EQ(issues.size(), 4u);
    issues.clear();
    // A non-integer field passes path text through untouched, spaces and sign included.
    EXPECT_EQ(coerce_path_text(Field::string("name"), " +1", loc, issues), " +1");
    EXPECT_TRUE(issues.empty());
}

TEST(Schema, IssuesShowTheirInputOneLevelDeep) {
    // issue_input keeps the top level and replaces each nested object or array with an empty one
    // of the same kind; plain values stay as they are.
    EXPECT_EQ(issue_input(json::parse(R"({"a": {"b": [1]}, "c": [1, [2]], "d": "x"})")),
              json::parse(R"({"a": {}, "c": [], "d": "x"})"));
    EXPECT_EQ(issue_input(json::parse(R"([[1], {"a": 1}, 3])")), json::parse(R"([[], {}, 3])"));
    EXPECT_EQ(issue_input("text"), "text");

    std::vector<ValidationIssue> issues;
    // The only issue is the missing name, and its input is the whole body cut down to one level.
    kSchema.validate(json::parse(R"({"extra": {"deep": [[[1]]]}})"), json::array({"body"}), issues);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].input, json::parse(R"({"extra": {}})"));
}
