#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "adapters/http/http_client.h"

namespace quorvel::cloud {

// How long each QuorvelCloud call may take, connection included. No call is ever retried.
namespace timeouts {
inline constexpr std::chrono::seconds kBusiness{10};          // GET /business/{cui}
inline constexpr std::chrono::seconds kBusinessBatch{15};     // GET /business?lista_cui=...
inline constexpr std::chrono::seconds kEfacturaMessages{30};  // GET /efactura/messages
inline constexpr std::chrono::seconds kEfacturaDownload{60};  // GET /efactura/messages/{id}/download
inline constexpr std::chrono::seconds kFirebaseLogin{10};     // POST /firebase-login
inline constexpr std::chrono::seconds kAnafStatus{20};        // GET /anaf/oauth/status
inline constexpr std::chrono::seconds kAnafStart{15};         // GET /anaf/oauth/start
inline constexpr std::chrono::seconds kEfacturaUpload{60};    // POST /efactura/upload
inline constexpr std::chrono::seconds kEfacturaStatus{30};    // GET /efactura/upload/{index}/status
}  // namespace timeouts

// One call relative to the API base URL.
struct CloudCall {
    std::string method = "GET";
    std::string path;  // "/business/123"; segments taken from user input must be encoded by the caller
    std::vector<std::pair<std::string, std::string>> query;
    std::optional<std::string> bearer_token;  // sent as "Authorization: Bearer <token>"
    std::chrono::milliseconds timeout{10'000};
    bool follow_redirects = false;
    std::optional<std::string> body;
    std::string content_type = "application/json";
};

using CloudReply = net::HttpReply;
using CloudFailure = net::HttpFailure;
using CloudOutcome = net::HttpOutcome;

// The QuorvelCloud API as the program calls it: builds the request on the configured base URL and
// hands back the status and body, or the transport failure, as a value.
class QuorvelCloudClient {
public:
    // Base URL from the settings.
    QuorvelCloudClient();
    explicit QuorvelCloudClient(std::string api_base_url);

    CloudOutcome call(const CloudCall& call) const;
    const std::string& api_base_url() const { return api_base_url_; }

private:
    std::string api_base_url_;
};

// One path segment, percent-encoded.
std::string encode_path_segment(const std::string& segment);

// Short text for a failed call or an unexpected status: the transport error, or "HTTP <status>".
std::string describe_failure(const CloudOutcome& outcome);

}  // namespace quorvel::cloud
