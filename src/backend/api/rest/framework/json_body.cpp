/*
 * Checks a request body in a SAX pass before building any JSON value: ShapeCheck accepts every
 * scalar and tracks only nesting depth and the first parse error. parse_json_body turns a failure
 * into one ValidationIssue and returns nullopt, and it parses the text into a json value only
 * after a clean check. is_json_media_type accepts a Content-Type header whose media type is
 * application/json.
 */
#include "api/rest/framework/json_body.h"

#include "common/ascii.h"

namespace quorvel::http {
namespace {

// Walks the text without building anything: counts nesting and keeps the first failure.
class ShapeCheck : public nlohmann::json_sax<json> {
public:
    // Only one failure gets set, because each setter returns false and a false return stops the
    // SAX parse.
    enum class Failure { None, Syntax, NumberOutOfRange, TooDeep };
    Failure failure = Failure::None;
    size_t position = 0;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool key(string_t&) override { return true; }
    bool start_object(std::size_t) override { return enter(); }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override { return enter(); }
    bool end_array() override { return leave(); }

    bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception& ex) override {
        // The parser reports a number too large for a double as an out-of-range error.
        failure = dynamic_cast<const json::out_of_range*>(&ex) ? Failure::NumberOutOfRange : Failure::Syntax;
        position = at;
        return false;
    }

private:
    bool enter() {
        // Depth counts open objects and arrays together: with kMaxJsonDepth levels allowed, the
        // next opening bracket past that limit fails.
        if (++depth_ <= kMaxJsonDepth) return true;
        failure = Failure::TooDeep;
        return false;
    }
    bool leave() {
        --depth_;
        return true;
    }

    int depth_ = 0;
};

}  // namespace

std::optional<json> parse_json_body(const std::string& text, std::vector<ValidationIssue>& issues) {
    ShapeCheck check;
    json::sax_parse(text, &check);
    switch (check.failure) {
        case ShapeCheck::Failure::None:
            break;
        case ShapeCheck::Failure::Syntax:
            issues.push_back({"json_invalid", json::array({"body", check.position}), "JSON decode error", json::object()});
            return std::nullopt;
        case ShapeCheck::Failure::NumberOutOfRange:
            issues.push_back({"json_invalid", json::array({"body", check.position}),
                              "JSON decode error, number out of range", json::object()});
            return std::nullopt;
        case ShapeCheck::Failure::TooDeep:
            issues.push_back({"json_too_deep", json::array({"body"}),
                              "JSON nested too deeply, at most " + std::to_string(kMaxJsonDepth) + " levels are accepted",
                              json::object()});
            return std::nullopt;
    }
    // Parses a second time to build the value; the check above has already rejected malformed and
    // too-deep text.
    return json::parse(text);
}

bool is_json_media_type(const std::string& content_type) {
    // Drops the parameters and trims spaces and tabs: " application/json ; charset=utf-8" becomes
    // "application/json", and a blank header becomes "" and fails.
    std::string type = content_type.substr(0, content_type.find(';'));
    const auto first = type.find_first_not_of(" \t");
    const auto last = type.find_last_not_of(" \t");
    type = first == std::string::npos ? "" : type.substr(first, last - first + 1);
    return ascii_lower(type) == "application/json";
}

}  // namespace quorvel::http
