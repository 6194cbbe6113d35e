#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "api/rest/framework/response.h"
#include "common/json_writer.h"

using quorvel::json;
using quorvel::JsonWriter;

namespace {

std::string hex(const std::string& text) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) out += {digits[c >> 4], digits[c & 15], ' '};
    return out;
}

// The writer's text of one string against the tree's.
::testing::AssertionResult written_as_tree(const std::string& text) {
    std::string out;
    JsonWriter(out).value(text);
    const std::string tree = quorvel::http::dump_json(json(text));
    if (out == tree) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "bytes " << hex(text) << "written " << out << " instead of " << tree;
}

TEST(JsonWriter, StringsAreWrittenAsTheTreeWritesThem) {
    const std::string cases[] = {
        "",
        "plain ASCII / with slash",
        "quote \" and backslash \\",
        "\b\f\n\r\t",
        std::string("nul \0 inside", 12),
        "\x01\x1f\x7f",
        "ș Ș ă î â € 😀",                       // two, three and four bytes
        "\xc3",                                 // cut short at the end
        "a\x80z",                               // a lone continuation byte
        "\xc0\xaf",                             // overlong
        "\xed\xa0\x80",                         // a surrogate
        "\xf4\x90\x80\x80",                     // beyond U+10FFFF
        "\xff\xfe",
        "ok \xe2\x82 then \xe2\x82\xac",        // a broken character before a whole one
        "\xf0\x9f\x98",                         // four-byte character missing its last byte
    };
    for (const auto& text : cases) EXPECT_TRUE(written_as_tree(text));
}

// Every string of one or two bytes, every byte in a longer text, then many random short texts
// over the bytes that matter.
TEST(JsonWriter, EveryShortByteStringMatchesTheTree) {
    for (int a = 0; a < 256; ++a) {
        ASSERT_TRUE(written_as_tree(std::string(1, static_cast<char>(a))));
        for (int b = 0; b < 256; ++b)
            ASSERT_TRUE(written_as_tree(std::string{static_cast<char>(a), static_cast<char>(b)}));
    }
    const unsigned char alphabet[] = {'a', 'b', ' ', '~', '"', '\\', 0x00, 0x1f, 0x7f, 0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf,
                                      0xc1, 0xc2, 0xdf, 0xe0, 0xe1, 0xed, 0xee, 0xef, 0xf0, 0xf3, 0xf4, 0xf5, 0xff};
    // Every byte at every place of a longer plain text, which is scanned in words of eight.
    for (int b = 0; b < 256; ++b)
        for (size_t at = 0; at < 19; ++at) {
            std::string text = "Plain text, 19 long";
            text[at] = static_cast<char>(b);
            ASSERT_TRUE(written_as_tree(text));
        }
    std::mt19937 random(15);
    for (int i = 0; i < 200000; ++i) {
        std::string text(1 + random() % 24, ' ');
        for (auto& c : text) c = static_cast<char>(alphabet[random() % sizeof alphabet]);
        ASSERT_TRUE(written_as_tree(text));
    }
}

TEST(JsonWriter, NumbersAreWrittenAsTheTreeWritesThem) {
    const double doubles[] = {0.0,   -0.0,    1.0,     100.0,  0.1,      45.5,    33.333333333333336, 1e-7,
                              1e15,  1e16,    1e21,    -2.5e-5, 123456789012345.6, 5e-324, 1.7976931348623157e308,
                              std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    for (double d : doubles) {
        std::string out;
        JsonWriter(out).value(d);
        EXPECT_EQ(out, quorvel::http::dump_json(json(d))) << d;
    }
    const std::int64_t integers[] = {0, -1, 30, 2147483647, std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max()};
    for (std::int64_t n : integers) {
        std::string out;
        JsonWriter(out).value(n);
        EXPECT_EQ(out, quorvel::http::dump_json(json(n)));
    }
}

TEST(JsonWriter, NestedValuesKeepTheirOrderAndSeparators) {
    std::string out;
    JsonWriter w(out);
    w.begin_object().key("z").value(true).key("a").begin_array();
    w.begin_object().end_object().begin_array().end_array().value(1).null().value("x");
    w.end_array().member("b", false).key("o").begin_object().key("k\n").value(2.0).end_object().end_object();

    json tree = json::object();
    tree["z"] = true;
    tree["a"] = json::array({json::object(), json::array(), 1, nullptr, "x"});
    tree["b"] = false;
    tree["o"] = json::object({{"k\n", 2.0}});
    EXPECT_EQ(out, quorvel::http::dump_json(tree));
}

}  // namespace
