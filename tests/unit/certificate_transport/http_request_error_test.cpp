/*
 * Tests when HTTPRequestError counts as retryable, and how response_body turns a body into text or
 * bytes, with malformed UTF-8 replaced.
 */
#include <gtest/gtest.h>

#include "adapters/certificate_transport/response_body.h"
#include "domain/models/certificates/http_errors.h"

using namespace quorvel;

TEST(HTTPRequestError, RetryableWithoutAStatusOrOnAServerError) {
    const struct {
        std::optional<int> status;
        bool retryable;
    } cases[] = {{std::nullopt, true}, {500, true}, {503, true}, {599, true},
                 {499, false},         {404, false}, {400, false}, {600, false}, {200, false}};
    // No status means no answer arrived; only 500 to 599 are retryable, so 499 and 600 are not.
    for (const auto& c : cases)
        EXPECT_EQ(HTTPRequestError("x", c.status).is_retryable(), c.retryable) << c.status.value_or(-1);
}

TEST(ResponseBody, TextualTypesAreDecodedOthersStayBytes) {
    const struct {
        std::string content_type;
        bool text;
    } cases[] = {{"application/json", true},       {"Application/JSON; charset=utf-8", true},
                 {"text/plain", true},             {"TEXT/HTML", true},
                 {"application/xml", true},        {"application/zip", false},
                 {"application/octet-stream", false}, {"", false},
                 {"application/pdf", false}};
    for (const auto& c : cases) {
        // The same body goes in under each type, so the content type alone decides between text
        // and bytes; the type is compared without case and its parameters are ignored.
        const HTTPBody body = pkcs11::response_body("PK\x03\x04", c.content_type);
        EXPECT_EQ(std::holds_alternative<HTTPText>(body), c.text) << c.content_type;
    }
    // An empty body of a binary type stays an empty byte vector.
    EXPECT_EQ(std::get<HTTPBytes>(pkcs11::response_body("", "application/zip")), HTTPBytes{});
}

TEST(ResponseBody, InvalidUtf8IsReplacedPerMaximalSequence) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"Factură ă", "Factură ă"},
        {"a\xFF" "b", "a" + r + "b"},
        {"\xC3", r},                          // cut short at the end
        {"\xE2\x82" "x", r + "x"},            // a truncated sequence is one replacement
        {"\xC0\xAF", r + r},                  // overlong: each byte on its own
        {"\xED\xA0\x80", r + r + r},          // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // past U+10FFFF
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    // Each case shows how many U+FFFD replacements a bad sequence gives: a truncated valid prefix
    // counts once, while overlong, surrogate and out-of-range bytes count one each.
    for (const auto& c : cases) EXPECT_EQ(pkcs11::utf8_with_replacements(c.in), c.out) << c.in;
}
