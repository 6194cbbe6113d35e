#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "domain/interfaces/i_firebase_auth.h"

namespace quorvel {

// Google sign-in for a desktop program: the system browser shows the cloud's login page, which
// ends by sending the browser to a one-shot listener on the loopback address. Also renews ID
// tokens with the token service.
class FirebaseAuthManager : public IFirebaseAuth {
public:
    static constexpr int kFirstPort = 51234;
    static constexpr int kLastPort = 51299;
    static constexpr std::chrono::seconds kCallbackWait{300};
    static constexpr std::chrono::seconds kRefreshTimeout{10};

    using UrlOpener = std::function<void(const std::string&)>;

    // Addresses from the settings; the browser as $BROWSER or xdg-open names it.
    FirebaseAuthManager();
    FirebaseAuthManager(std::string web_base_url, std::string token_url, UrlOpener open_url);
    // Ends every waiting listener; a sign-in that has not arrived by then is dropped.
    ~FirebaseAuthManager() override;

    void start_google_auth_flow(SignInHandler handler) override;
    RefreshedIdToken refresh_id_token(const std::string& refresh_token, const std::string& api_key) override;

private:
    struct Attempt;
    void wait_for_callback(const std::shared_ptr<Attempt>& attempt, const SignInHandler& handler);
    void reap_finished();

    std::string web_base_url_;
    std::string token_url_;
    UrlOpener open_url_;
    std::mutex mutex_;
    bool shutting_down_ = false;
    std::vector<std::shared_ptr<Attempt>> attempts_;
};

}  // namespace quorvel
