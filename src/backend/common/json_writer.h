#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// Writes JSON text straight into a string, for answers too large to build as a tree first.
// The text is the same as the tree's serialisation (http::dump_json): keys in the order
// written, no spaces, floats in their shortest form with a ".0" on whole numbers, UTF-8 kept
// as it is and malformed bytes replaced. The caller writes a key before every object member.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    JsonWriter& begin_object();
    JsonWriter& end_object();
    JsonWriter& begin_array();
    JsonWriter& end_array();
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view text);
    JsonWriter& value(const std::string& text) { return value(std::string_view(text)); }
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(std::int64_t number);
    JsonWriter& value(int number) { return value(static_cast<std::int64_t>(number)); }
    JsonWriter& value(double number);
    JsonWriter& value(bool flag);
    JsonWriter& null();

    // A key followed by its value.
    template <typename T>
    JsonWriter& member(std::string_view name, const T& v) {
        key(name);
        return value(v);
    }
    // The same for a name written in the code: plain ASCII without quotes, backslashes or control
    // characters, so it goes out as it is.
    template <size_t N, typename T>
    JsonWriter& member(const char (&name)[N], const T& v) {
        plain_key(std::string_view(name, N - 1));
        return value(v);
    }

private:
    void separate();
    void open(char bracket);
    void close(char bracket);
    void string(std::string_view text);
    void plain_key(std::string_view name);

    static constexpr int kMaxDepth = 64;
    std::string& out_;
    int depth_ = 0;
    bool first_[kMaxDepth + 1] = {true};
    bool after_key_ = false;
};

}  // namespace quorvel
