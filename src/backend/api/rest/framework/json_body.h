#pragma once

#include <optional>
#include <string>
#include <vector>

#include "api/rest/framework/schema.h"

namespace quorvel::http {

// No request of this API nests deeper than a few levels; the limit keeps every later walk of
// the value (validation, copies, answers) far from the end of the stack.
constexpr int kMaxJsonDepth = 64;

// Reads a request body as JSON. Text that is not JSON, numbers beyond the range of a double and
// nesting deeper than kMaxJsonDepth are refused as issues located under "body", before any value
// is built from the text.
std::optional<json> parse_json_body(const std::string& text, std::vector<ValidationIssue>& issues);

// True for "application/json", with or without parameters such as a charset.
bool is_json_media_type(const std::string& content_type);

}  // namespace quorvel::http
