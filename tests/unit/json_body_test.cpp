/*
 * Checks parse_json_body limits and is_json_media_type. Accepted bodies must parse with no issues.
 * A refused body yields no value and exactly one issue of the expected type, with an empty object
 * as its input.
 */
#include <gtest/gtest.h>

#include "api/rest/framework/json_body.h"

using namespace quorvel::http;
using quorvel::json;

namespace {

// Builds depth nested arrays, for example 2 gives [[]].
std::string nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

}  // namespace

// A null type means the body must be read; a null loc skips the location check.
TEST(JsonBody, RefusesWhatWouldHarmBeforeBuildingAValue) {
    const std::string huge_digits = "1" + std::string(400, '0');
    const struct {
        std::string text;
        const char* type;  // nullptr: read
        json loc;
    } cases[] = {
        {"{\"a\": 1}", nullptr, nullptr},
        {nested(kMaxJsonDepth), nullptr, nullptr},
        {"{\"a\":" + nested(kMaxJsonDepth - 1) + "}", nullptr, nullptr},
        {nested(kMaxJsonDepth + 1), "json_too_deep", json::array({"body"})},
        {"{\"a\":" + nested(kMaxJsonDepth) + "}", "json_too_deep", json::array({"body"})},
        {std::string(1000000, '['), "json_too_deep", json::array({"body"})},
        {"{\"name\": ", "json_invalid", json::array({"body", 10})},
        {"[1, 1e400]", "json_invalid", nullptr},
        {"[-" + huge_digits + "]", "json_invalid", nullptr},
        {"1e308", nullptr, nullptr},
        {"[" + std::string(300, '9') + "]", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        std::vector<ValidationIssue> issues;
        const auto value = parse_json_body(c.text, issues);
        // Only the first 40 characters go in failure messages, since one input is a million
        // characters long.
        const std::string shown = c.text.substr(0, 40);
        if (!c.type) {
            EXPECT_TRUE(value.has_value()) << shown;
            EXPECT_TRUE(issues.empty()) << shown;
            continue;
        }
        EXPECT_FALSE(value.has_value()) << shown;
        ASSERT_EQ(issues.size(), 1u) << shown;
        EXPECT_EQ(issues[0].type, c.type) << shown;
        if (!c.loc.is_null()) EXPECT_EQ(issues[0].loc, c.loc) << shown;
        EXPECT_EQ(issues[0].input, json::object()) << shown;
    }
}

TEST(JsonBody, JsonMediaTypeAllowsParametersOnly) {
    for (const char* type : {"application/json", "application/json; charset=utf-8", "APPLICATION/JSON",
                             " application/json ;charset=UTF-8"})
        EXPECT_TRUE(is_json_media_type(type)) << type;
    // Extra characters after json in the subtype, a different type, or json named only inside a
    // parameter are all rejected.
    for (const char* type : {"", "text/plain", "application/jsonp", "application/json-patch+json",
                             "multipart/form-data; boundary=application/json", "text/json"})
        EXPECT_FALSE(is_json_media_type(type)) << type;
}
