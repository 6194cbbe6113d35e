#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/json.h"

namespace quorvel::http {

using quorvel::json;

// One failed check of a request's path, query or body; shaped like the 422 detail items.
struct ValidationIssue {
    std::string type;  // kind of failure: missing, int_parsing, string_type...
    json loc;          // ["body", "name"], ["query", "limit"], ["path", "client_id"]
    std::string msg;
    json input;

    json to_json() const { return {{"type", type}, {"loc", loc}, {"msg", msg}, {"input", input}}; }
};

// The request failed validation; answered as 422 with every issue found.
class RequestValidationError : public std::exception {
public:
    explicit RequestValidationError(std::vector<ValidationIssue> issues) : issues_(std::move(issues)) {}
    const std::vector<ValidationIssue>& issues() const { return issues_; }
    const char* what() const noexcept override { return "Request validation failed"; }

private:
    std::vector<ValidationIssue> issues_;
};

// Date: text YYYY-MM-DD naming a real calendar day, kept as that text.
enum class FieldType { String, Integer, Number, Boolean, Date, Object, Array, Any };

class Schema;

// A value check beyond the type: returns an error message, or nothing when the value is fine.
// It may also normalise the value in place.
using FieldCheck = std::function<std::optional<std::string>(json& value)>;

// One declared field of a body schema (or one query parameter).
struct Field {
    std::string name;
    FieldType type = FieldType::Any;
    bool required = true;
    bool nullable = false;
    json default_value;  // used when not required and absent
    std::shared_ptr<const Schema> object_schema;  // for Object fields; absent: any object
    std::shared_ptr<const Field> items;           // for Array fields; absent: any items
    FieldCheck check;
    std::optional<double> minimum;  // numbers: inclusive bounds
    std::optional<double> maximum;

    static Field string(std::string name) { return make(std::move(name), FieldType::String); }
    static Field integer(std::string name) { return make(std::move(name), FieldType::Integer); }
    static Field number(std::string name) { return make(std::move(name), FieldType::Number); }
    static Field boolean(std::string name) { return make(std::move(name), FieldType::Boolean); }
    static Field date(std::string name) { return make(std::move(name), FieldType::Date); }
    static Field any(std::string name) { return make(std::move(name), FieldType::Any); }
    static Field object(std::string name, Schema schema);
    static Field array(std::string name, Field items);

    // Not required; takes this value when left out (null unless given).
    Field optional(json fallback = nullptr) && {
        required = false;
        default_value = std::move(fallback);
        if (default_value.is_null()) nullable = true;
        return std::move(*this);
    }
    Field allow_null() && {
        nullable = true;
        return std::move(*this);
    }
    Field at_least(double low) && {
        minimum = low;
        return std::move(*this);
    }
    Field between(double low, double high) && {
        minimum = low;
        maximum = high;
        return std::move(*this);
    }
    Field with_check(FieldCheck c) && {
        check = std::move(c);
        return std::move(*this);
    }

private:
    static Field make(std::string name, FieldType type) {
        Field f;
        f.name = std::move(name);
        f.type = type;
        return f;
    }
};

// A JSON object schema: declared fields are type-checked and defaulted; others are dropped.
class Schema {
public:
    Schema() = default;
    Schema(std::initializer_list<Field> fields) : fields_(fields) {}
    const std::vector<Field>& fields() const { return fields_; }

    // Validates `input` against the schema; appends issues under `loc`. Returns the cleaned object.
    json validate(const json& input, const json& loc, std::vector<ValidationIssue>& issues) const;

private:
    std::vector<Field> fields_;
};

// Validates one value against a field's type; appends issues; returns the coerced value.
json validate_value(const Field& field, const json& input, const json& loc,
                    std::vector<ValidationIssue>& issues);

// Query and path values arrive as text: converts it to the field's type.
json coerce_text(const Field& field, const std::string& text, const json& loc,
                 std::vector<ValidationIssue>& issues);

// A path value is an integer only when it is all digits (after one minus when allowed): no plus,
// spaces or trailing bytes.
json coerce_path_text(const Field& field, const std::string& text, const json& loc,
                      std::vector<ValidationIssue>& issues, bool allow_minus = false);

// The value shown as an issue's `input`: objects and lists only one level deep, their nested
// objects and lists left empty, so that a failure never carries a whole request body.
json issue_input(const json& value);

}  // namespace quorvel::http
