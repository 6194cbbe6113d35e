#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "support/stand_in_server.h"

namespace quorvel::testing {

// The three outside parties of the cloud sign-in, as far as the program relies on them:
//   cloud API:  POST /firebase-login (200 for an accepted ID token, 401 otherwise),
//               GET /anaf/oauth/status?cif=, GET /anaf/oauth/start?cif=
//   web site:   GET /login?callback=URL redirects the browser to URL with the signed-in user's
//               id_token, refresh_token, email and name
//   tokens:     POST /v1/token?key=K with grant_type=refresh_token&refresh_token=R, as Firebase
//               answers it (expires_in as a string of digits)
class CloudAccountStandIns {
public:
    static constexpr const char* kApiKey = "AIzaTestKeyForTheStandInTokenService123";

    struct User {
        std::string id_token, refresh_token, email, name;
    };

    CloudAccountStandIns();

    // The user the login page signs in, and whose tokens the cloud and the token service accept.
    void sign_in_as(const User& user, long long expires_in = 3600);
    // A refresh token the token service exchanges for this ID token (the cloud accepts it too).
    void add_refresh_token(const std::string& refresh_token, const std::string& id_token, long long expires_in);
    // What GET /anaf/oauth/start and /anaf/oauth/status answer.
    void set_anaf_start(StandInReply reply);
    void set_anaf_status(StandInReply reply);
    // Answers the signed-in user's requests to any other path of the cloud API.
    void set_other_api(StandInServer::Handler handler);

    StandInServer& api() { return *api_; }
    StandInServer& web() { return *web_; }
    StandInServer& tokens() { return *tokens_; }
    size_t refresh_count() const { return tokens_->request_count(); }

    // The program's settings pointing at these servers.
    std::map<std::string, std::string> env() const;

private:
    StandInReply answer_api(const StandInRequest& request);
    StandInReply answer_web(const StandInRequest& request);
    StandInReply answer_tokens(const StandInRequest& request);

    mutable std::mutex mutex_;
    User user_;
    std::map<std::string, std::string> accepted_id_tokens_;  // id token -> e-mail
    std::map<std::string, std::pair<std::string, long long>> refresh_tokens_;
    StandInReply anaf_start_{200, R"({"authorization_url": "https://logincert.anaf.ro/anaf-oauth2/v1/authorize?x=1"})"};
    StandInReply anaf_status_{200, R"({"connected": false, "cif": null, "expires_at": null})"};
    StandInServer::Handler other_api_;
    std::unique_ptr<StandInServer> api_, web_, tokens_;
};

// Percent-decodes a form or query value; '+' is a space.
std::string form_decode(const std::string& text);

}  // namespace quorvel::testing
