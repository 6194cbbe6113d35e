/*
 * Adapts the cloud client to the account interface: each method fills a CloudCall with its path,
 * token and timeout, and answer turns the outcome into a CloudAnswer. A transport failure becomes
 * its message with status 0 and an empty body. Any HTTP reply, error statuses included, comes back
 * with no error and its own status and body.
 */
#include "adapters/quorvel_cloud/cloud_account_api.h"

namespace quorvel {

CloudAnswer CloudAccountApi::answer(const cloud::CloudCall& call) const {
    const cloud::CloudOutcome outcome = cloud_.call(call);
    if (const auto* failure = std::get_if<cloud::CloudFailure>(&outcome)) return {failure->message, 0, ""};
    const auto& reply = std::get<cloud::CloudReply>(outcome);
    return {std::nullopt, reply.status, reply.body};
}

CloudAnswer CloudAccountApi::validate_token(const std::string& id_token) {
    // An empty body still says "Content-Length: 0", which some proxies insist on for a POST.
    return answer({.method = "POST", .path = "/firebase-login", .bearer_token = id_token,
                   .timeout = cloud::timeouts::kFirebaseLogin, .body = std::string()});
}

CloudAnswer CloudAccountApi::anaf_status(const std::string& id_token, const std::string& cif) {
    return answer({.path = "/anaf/oauth/status", .query = {{"cif", cif}}, .bearer_token = id_token,
                   .timeout = cloud::timeouts::kAnafStatus});
}

CloudAnswer CloudAccountApi::anaf_start(const std::string& id_token, const std::string& cif) {
    return answer({.path = "/anaf/oauth/start", .query = {{"cif", cif}}, .bearer_token = id_token,
                   .timeout = cloud::timeouts::kAnafStart});
}

}  // namespace quorvel
