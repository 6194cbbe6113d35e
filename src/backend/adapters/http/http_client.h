#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace quorvel::net {

// One outgoing HTTP request. Query values are percent-encoded here; a key may repeat.
struct HttpRequest {
    std::string method = "GET";
    std::string url;  // scheme, host and path, without the query
    std::vector<std::pair<std::string, std::string>> query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> body;
    std::string content_type = "application/json";
    std::chrono::milliseconds timeout{10'000};  // the whole exchange, connection included
    bool follow_redirects = false;
};

// Whatever status the peer answered; deciding what a status means is the caller's business.
struct HttpReply {
    long status = 0;
    std::string body;
};

// The request never got an answer (no route, refused, timed out, TLS failure...).
struct HttpFailure {
    std::string message;
};

using HttpOutcome = std::variant<HttpReply, HttpFailure>;

// Performs the request on the calling thread; never throws for network trouble and never retries.
HttpOutcome perform(const HttpRequest& request);

// Fields as an application/x-www-form-urlencoded body.
std::string form_body(const std::vector<std::pair<std::string, std::string>>& fields);

// The URL with its query encoded, as it is sent.
std::string full_url(const HttpRequest& request);

}  // namespace quorvel::net
