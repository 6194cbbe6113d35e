/*
 * Validates and converts JSON values against declared Field descriptions, collecting every failure
 * as a ValidationIssue instead of stopping at the first. Schema::validate walks its fields in
 * declaration order, reports missing required ones, fills defaults, and passes each present value
 * to validate_value. validate_value handles null, calls coerce for the type conversion, then
 * applies numeric bounds and the custom check only when conversion added no issue. coerce recurses
 * into Schema::validate for Object fields and into validate_value for Array items, lengthening the
 * location path at each level. Query and path text enter as JSON strings through coerce_text and
 * coerce_path_text.
 */
#include "api/rest/framework/schema.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "common/ascii.h"
#include "common/date.h"

namespace quorvel::http {
namespace {

// Copies the location before appending, so sibling fields never share one path: ["body"] with key
// "name" gives ["body","name"], and ["body","tags"] with index 2 gives ["body","tags",2].
json child_loc(const json& loc, const json& key) {
    json out = loc;
    out.push_back(key);
    return out;
}

void add(std::vector<ValidationIssue>& issues, std::string type, const json& loc, std::string msg,
         const json& input) {
    issues.push_back({std::move(type), loc, std::move(msg), issue_input(input)});
}

// Whitespace is trimmed at both ends first, so " 42 " gives 42. Out-of-range text sets errno to
// ERANGE and fails rather than clamping, and "12a" fails because strtoll stops before the end.
bool parse_integer_text(const std::string& text, long long& out) {
    std::string t = text;
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.erase(t.begin());
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    // The whole text must be the number: a NUL byte inside it would otherwise end it early.
    if (errno != 0 || end != t.c_str() + t.size()) return false;
    out = v;
    return true;
}

// Nothing is trimmed here: strtod skips leading spaces itself, but a trailing space leaves `end`
// short and fails. Text that parses to infinity or NaN, or overflows (ERANGE), is refused.
bool parse_number_text(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Compared after lowering case, so "YES" and "On" give true and "Off" gives false. Any other text
// yields nullopt, and the caller reports bool_parsing.
std::optional<bool> parse_bool_text(std::string t) {
    t = ascii_lower(t);
    if (t == "true" || t == "1" || t == "yes" || t == "on" || t == "t" || t == "y") return true;
    if (t == "false" || t == "0" || t == "no" || t == "off" || t == "f" || t == "n") return false;
    return std::nullopt;
}

// On failure it appends an issue and returns null. Callers detect failure by a change in the issue
// count, not by the null, because an Any field's value can also be null.
json coerce(const Field& field, const json& input, const json& loc, std::vector<ValidationIssue>& issues) {
    switch (field.type) {
        case FieldType::Any:
            return input;
        case FieldType::String:
            if (input.is_string()) return input;
            add(issues, "string_type", loc, "Input should be a valid string", input);
            return nullptr;
        case FieldType::Integer: {
            if (input.is_number_integer()) return input;
            if (input.is_number_float()) {
                double d = input.get<double>();
                // Only whole, finite floats below about 2^63 in magnitude convert, which keeps the
                // cast in range: 3.0 becomes 3, while 3.5 or 1e19 report int_from_float.
                if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.2e18)
                    return static_cast<long long>(d);
                add(issues, "int_from_float", loc,
                    "Input should be a valid integer, got a number with a fractional part", input);
                return nullptr;
            }
            if (input.is_string()) {
                long long v = 0;
                if (parse_integer_text(input.get<std::string>(), v)) return v;
                add(issues, "int_parsing", loc,
                    "Input should be a valid integer, unable to parse string as an integer", input);
                return nullptr;
            }
            add(issues, "int_type", loc, "Input should be a valid integer", input);
            return nullptr;
        }
        case FieldType::Number: {
            if (input.is_number()) return input;
            if (input.is_string()) {
                double v = 0;
                if (parse_number_text(input.get<std::string>(), v)) return v;
                add(issues, "float_parsing", loc,
                    "Input should be a valid number, unable to parse string as a number", input);
                return nullptr;
            }
            add(issues, "float_type", loc, "Input should be a valid number", input);
            return nullptr;
        }
        case FieldType::Boolean: {
            if (input.is_boolean()) return input;
            // Only the integers 0 and 1 map to false and true. The integer 2, or the float 1.0
            // (not an integer JSON value), falls through to bool_type.
            if (input.is_number_integer() && (input == 0 || input == 1)) return input == 1;
            if (input.is_string()) {
                if (auto b = parse_bool_text(input.get<std::string>())) return *b;
                add(issues, "bool_parsing", loc, "Input should be a valid boolean, unable to interpret input",
                    input);
                return nullptr;
            }
            add(issues, "bool_type", loc, "Input should be a valid boolean", input);
            return nullptr;
        }
        case FieldType::Date: {
            if (!input.is_string()) {
                add(issues, "date_type", loc, "Input should be a valid date", input);
                return nullptr;
            }
            // The value stored is Date's to_iso() text, not the input string itself.
            if (auto d = Date::parse(input.get<std::string>())) return d->to_iso();
            add(issues, "date_parsing", loc, "Input should be a valid date in the format YYYY-MM-DD", input);
            return nullptr;
        }
        case FieldType::Object:
            if (!input.is_object()) {
                add(issues, "dict_type", loc, "Input should be a valid dictionary", input);
                return nullptr;
            }
            // Without a nested schema the object passes through as sent. With one, only the
            // schema's declared keys survive, and nested issues carry this field's location as
            // their prefix.
            return field.object_schema ? field.object_schema->validate(input, loc, issues) : input;
        case FieldType::Array: {
            if (!input.is_array()) {
                add(issues, "list_type", loc, "Input should be a valid list", input);
                return nullptr;
            }
            // Each item is validated with its index appended to the location. A failing item
            // leaves null in its slot, so the output keeps the input's length.
            if (!field.items) return input;
            json out = json::array();
            for (size_t i = 0; i < input.size(); ++i)
                out.push_back(validate_value(*field.items, input[i], child_loc(loc, i), issues));
            return out;
        }
    }
    // Reached only when field.type holds a value outside the enumerators; the input passes through
    // unchanged.
    return input;
}

}  // namespace

// Held as shared pointers to const, so copies of a Field share one nested schema or item
// description.
Field Field::object(std::string name, Schema schema) {
    Field f = make(std::move(name), FieldType::Object);
    f.object_schema = std::make_shared<const Schema>(std::move(schema));
    return f;
}

Field Field::array(std::string name, Field items) {
    Field f = make(std::move(name), FieldType::Array);
    f.items = std::make_shared<const Field>(std::move(items));
    return f;
}

json validate_value(const Field& field, const json& input, const json& loc,
                    std::vector<ValidationIssue>& issues) {
    if (input.is_null()) {
        // Nullable and Any fields take null without an issue. optional() with a null fallback sets
        // nullable, so such fields accept an explicit null too.
        if (field.nullable || field.type == FieldType::Any) return nullptr;
        // Null is a wrong type for the field, not a missing one.
        coerce(field, input, loc, issues);
        // coerce is called only for the issue it adds: for example int_type for an Integer field,
        // or dict_type for an Object field.
        return nullptr;
    }
    // Bounds and the custom check run only when coercion added nothing here, so a badly typed
    // value gets one issue, not several.
    const size_t before = issues.size();
    json value = coerce(field, input, loc, issues);
    // At most one bound is reported because of the else. For a between(1, 10) field, 0 gives
    // greater_than_equal and 11 gives less_than_equal.
    if (issues.size() == before && value.is_number() && (field.minimum || field.maximum)) {
        const double v = value.get<double>();
        auto bound = [](double b) {
            // Whole bounds print without a fraction: a minimum of 0.0 reads "greater than or equal
            // to 0", while 2.5 reads "2.5".
            json j = b == static_cast<long long>(b) ? json(static_cast<long long>(b)) : json(b);
            return j.dump();
        };
        if (field.minimum && v < *field.minimum)
            add(issues, "greater_than_equal", loc, "Input should be greater than or equal to " + bound(*field.minimum),
                input);
        else if (field.maximum && v > *field.maximum)
            add(issues, "less_than_equal", loc, "Input should be less than or equal to " + bound(*field.maximum), input);
    }
    // The check receives `value` by reference, so any normalising it does is in the value
    // returned.
    if (issues.size() == before && field.check) {
        if (auto msg = field.check(value)) add(issues, "value_error", loc, "Value error, " + *msg, input);
    }
    return value;
}

json coerce_text(const Field& field, const std::string& text, const json& loc,
                 std::vector<ValidationIssue>& issues) {
    // Wrapping the text as a JSON string sends it down each type's string branch: "5" becomes 5
    // for an Integer field, and "on" becomes true for a Boolean field.
    return validate_value(field, json(text), loc, issues);
}

json coerce_path_text(const Field& field, const std::string& text, const json& loc,
                      std::vector<ValidationIssue>& issues, bool allow_minus) {
    // Only Integer fields get this stricter test. With allow_minus, "-7" passes, while "+7", " 7",
    // "7x" and a lone "-" report int_parsing before any strtoll parsing.
    const std::size_t first = allow_minus && !text.empty() && text[0] == '-' ? 1 : 0;
    const bool digits_only = text.size() > first &&
                             std::all_of(text.begin() + first, text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (field.type == FieldType::Integer && !digits_only) {
        add(issues, "int_parsing", loc, "Input should be a valid integer, unable to parse string as an integer", text);
        return nullptr;
    }
    return coerce_text(field, text, loc, issues);
}

// Scalars come back as they are. For example, {"a":1,"b":{"c":2},"d":[3]} is shown as
// {"a":1,"b":{},"d":[]}.
json issue_input(const json& value) {
    if (!value.is_structured()) return value;
    json out = value.is_object() ? json::object() : json::array();
    for (auto it = value.begin(); it != value.end(); ++it) {
        const json& member = *it;
        json shown = !member.is_structured() ? member : member.is_object() ? json::object() : json::array();
        if (value.is_object()) out[it.key()] = std::move(shown);
        else out.push_back(std::move(shown));
    }
    return out;
}

// Only declared fields reach `out`; undeclared keys of the input are dropped. A missing required
// field's issue shows the whole enclosing object, cut to one level by issue_input.
json Schema::validate(const json& input, const json& loc, std::vector<ValidationIssue>& issues) const {
    json out = json::object();
    for (const auto& field : fields_) {
        const json field_loc = child_loc(loc, field.name);
        auto it = input.find(field.name);
        if (it == input.end()) {
            if (field.required) {
                add(issues, "missing", field_loc, "Field required", input);
            } else {
                out[field.name] = field.default_value;
            }
            continue;
        }
        out[field.name] = validate_value(field, *it, field_loc, issues);
    }
    return out;
}

}  // namespace quorvel::http
