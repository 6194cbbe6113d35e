/*
 * Builds HTTP requests for the QuorvelCloud API and passes them to net::perform, returning its
 * outcome unchanged. The base URL is fixed at construction and comes from the settings or the
 * caller. Trailing slashes are stripped, so joining it to a call path that starts with "/" leaves
 * a single slash.
 */
#include "adapters/quorvel_cloud/quorvel_cloud_client.h"

#include "config/settings.h"

namespace quorvel::cloud {

QuorvelCloudClient::QuorvelCloudClient() : QuorvelCloudClient(settings().cloud_api_url) {}

QuorvelCloudClient::QuorvelCloudClient(std::string api_base_url) : api_base_url_(std::move(api_base_url)) {
    while (!api_base_url_.empty() && api_base_url_.back() == '/') api_base_url_.pop_back();
}

CloudOutcome QuorvelCloudClient::call(const CloudCall& call) const {
    net::HttpRequest request;
    request.method = call.method;
    request.url = api_base_url_ + call.path;
    request.query = call.query;
    // Every call asks for JSON, and the Authorization header is added only when a token is given.
    request.headers.emplace_back("Accept", "application/json");
    if (call.bearer_token) request.headers.emplace_back("Authorization", "Bearer " + *call.bearer_token);
    request.body = call.body;
    request.content_type = call.content_type;
    request.timeout = call.timeout;
    request.follow_redirects = call.follow_redirects;
    return net::perform(request);
}

std::string encode_path_segment(const std::string& segment) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : segment) {
        // Unreserved characters pass through. Every other byte, "/" and each byte of a multi-byte
        // character included, becomes %XX in upper-case hex, so "a b/é" becomes "a%20b%2F%C3%A9".
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string describe_failure(const CloudOutcome& outcome) {
    if (const auto* failure = std::get_if<CloudFailure>(&outcome)) return failure->message;
    // Any reply gives "HTTP" and its status, even a success status such as 200.
    return "HTTP " + std::to_string(std::get<CloudReply>(outcome).status);
}

}  // namespace quorvel::cloud
