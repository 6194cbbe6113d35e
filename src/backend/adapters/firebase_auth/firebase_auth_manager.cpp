/*
 * Signs users in with Google through the system browser and renews Firebase ID tokens. Each
 * start_google_auth_flow creates an Attempt: a loopback HTTP server bound to a random free port in
 * 51234–51299 and a thread that waits for the single callback request. That thread calls the
 * handler with the tokens when the request arrives. attempts_, guarded by mutex_, holds every live
 * Attempt; reap_finished joins the finished ones at the next start, and the destructor cancels and
 * joins all of them. refresh_id_token makes a single form POST to the token URL.
 */
#include "adapters/firebase_auth/firebase_auth_manager.h"

#include <httplib.h>
#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <numeric>
#include <optional>
#include <random>
#include <stdexcept>
#include <thread>

#include "adapters/http/http_client.h"
#include "adapters/system_browser/open_url.h"
#include "application/errors/errors.h"
#include "common/json.h"
#include "common/log.h"
#include "config/settings.h"

namespace quorvel {
namespace {

constexpr const char* kSuccessPage =
    "<html><body><h2>Autentificare reusita!</h2><p>Puteti inchide aceasta fereastra.</p>"
    "<script>window.close();</script></body></html>";

// Trailing slashes are removed so that appending "/login" never produces "//login".
std::string without_trailing_slash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// Firebase writes the lifetime as a string of digits; a number is taken as well.
long long lifetime_of(const json& data) {
    auto it = data.find("expires_in");
    // When expires_in is missing, a lifetime of 3600 seconds is assumed.
    if (it == data.end()) return 3600;
    if (it->is_number_integer()) return it->get<long long>();
    if (it->is_string()) {
        const std::string& text = it->get_ref<const std::string&>();
        // Only digits are allowed, and fewer than ten of them, so stoll can neither throw nor
        // overflow; "3600" becomes 3600, while "-5" or "" throws.
        if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
            text.size() < 10)
            return std::stoll(text);
    }
    throw InvalidValueError("Token refresh failed: expires_in is not a number of seconds");
}

}  // namespace

// One sign-in attempt: its listener and what the one request brought.
struct FirebaseAuthManager::Attempt {
    // Owned by the Attempt, so the raw pointer the route handler holds stays valid for as long as
    // the server runs.
    httplib::Server server;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    bool answered = false;   // the one request has been taken
    bool cancelled = false;  // the browser could not be opened, or the program is ending
    bool finished = false;
    std::optional<GoogleSignIn> sign_in;
};

FirebaseAuthManager::FirebaseAuthManager()
    : FirebaseAuthManager(settings().cloud_web_url, settings().firebase_token_url, open_in_browser) {}

FirebaseAuthManager::FirebaseAuthManager(std::string web_base_url, std::string token_url, UrlOpener open_url)
    : web_base_url_(without_trailing_slash(std::move(web_base_url))),
      token_url_(std::move(token_url)),
      open_url_(std::move(open_url)) {}

// The list is taken under mutex_ and the threads are joined outside it. shutting_down_ stops any
// new attempt from being added after the swap.
FirebaseAuthManager::~FirebaseAuthManager() {
    std::vector<std::shared_ptr<Attempt>> attempts;
    {
        std::lock_guard lock(mutex_);
        shutting_down_ = true;
        attempts.swap(attempts_);
    }
    for (auto& attempt : attempts) {
        {
            std::lock_guard lock(attempt->mutex);
            // Setting cancelled wakes the waiting thread before its 300-second wait ends, and it
            // then skips the handler.
            attempt->cancelled = true;
        }
        attempt->changed.notify_all();
        if (attempt->thread.joinable()) attempt->thread.join();
    }
}

void FirebaseAuthManager::reap_finished() {
    std::vector<std::shared_ptr<Attempt>> done;
    {
        std::lock_guard lock(mutex_);
        // The lock order is mutex_ first, then each attempt's mutex. Unfinished attempts move to
        // the front and the finished tail is cut off.
        auto split = std::partition(attempts_.begin(), attempts_.end(), [](const auto& attempt) {
            std::lock_guard attempt_lock(attempt->mutex);
            return !attempt->finished;
        });
        done.assign(split, attempts_.end());
        attempts_.erase(split, attempts_.end());
    }
    // Joining happens outside mutex_. finished is set as the thread's last step, so these joins
    // return almost at once.
    for (auto& attempt : done)
        if (attempt->thread.joinable()) attempt->thread.join();
}

void FirebaseAuthManager::start_google_auth_flow(SignInHandler handler) {
    reap_finished();
    auto attempt = std::make_shared<Attempt>();
    auto& server = attempt->server;
    // Address reuse for ports left in TIME_WAIT, but no port sharing: nobody else may listen beside us.
    server.set_socket_options([](socket_t sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    // A port nobody else holds, tried in a random order; it stays bound from here on, so no other
    // program can take it between the check and the listening.
    std::vector<int> ports(kLastPort - kFirstPort + 1);
    std::iota(ports.begin(), ports.end(), kFirstPort);
    // A random order spreads concurrent attempts across the range. When all 66 ports fail to bind,
    // the attempt is abandoned.
    std::shuffle(ports.begin(), ports.end(), std::mt19937(std::random_device{}()));
    int port = 0;
    for (int candidate : ports) {
        if (server.bind_to_port("127.0.0.1", candidate)) {
            port = candidate;
            break;
        }
    }
    if (port == 0) throw std::runtime_error("No free port found in range 51234–51299");

    // Two worker threads, and only one request per connection, so each browser connection is
    // closed once it has been answered.
    server.new_task_queue = [] { return new httplib::ThreadPool(2); };
    server.set_keep_alive_max_count(1);
    Attempt* raw = attempt.get();
    server.set_pre_routing_handler([raw](const httplib::Request& req, httplib::Response& res) {
        res.set_header("Connection", "close");
        std::lock_guard lock(raw->mutex);
        // Any request marks the attempt answered, including one to another path or a repeated one.
        // The first request therefore wakes the waiting thread, and only a first request to
        // /callback carries a sign-in.
        if (raw->answered || req.path != "/callback") {
            res.status = 404;
        } else {
            // A missing parameter becomes an empty string; an empty id_token is treated later as
            // no sign-in.
            auto first = [&req](const char* key) { return req.has_param(key) ? req.get_param_value(key) : ""; };
            raw->sign_in = GoogleSignIn{first("id_token"), first("refresh_token"), first("email"), first("name")};
            res.status = 200;
            res.set_content(kSuccessPage, "text/html; charset=utf-8");
        }
        raw->answered = true;
        raw->changed.notify_all();
        return httplib::Server::HandlerResponse::Handled;
    });

    {
        std::lock_guard lock(mutex_);
        // The check and the push happen under the same lock as the destructor's swap, so no thread
        // is started that the destructor would miss.
        if (shutting_down_) throw std::runtime_error("The program is shutting down");
        // The lambda holds its own shared_ptr, which keeps the Attempt alive while the thread
        // runs.
        attempt->thread = std::thread([this, attempt, handler = std::move(handler)] {
            pthread_setname_np(pthread_self(), "google-auth-cal");  // the first 15 bytes of google-auth-callback
            wait_for_callback(attempt, handler);
        });
        attempts_.push_back(attempt);
    }

    const std::string login_url =
        web_base_url_ + "/login?callback=http://127.0.0.1:" + std::to_string(port) + "/callback";
    log::info("Opening browser for Google sign-in: " + login_url);
    // If the browser cannot be opened, the attempt is cancelled so its thread stops waiting
    // without calling the handler. The exception then reaches the caller, and the attempt is
    // removed at the next reap.
    try {
        open_url_(login_url);
    } catch (...) {
        {
            std::lock_guard lock(attempt->mutex);
            attempt->cancelled = true;
        }
        attempt->changed.notify_all();
        throw;
    }
}

void FirebaseAuthManager::wait_for_callback(const std::shared_ptr<Attempt>& attempt, const SignInHandler& handler) {
    auto& server = attempt->server;
    // The port is already bound, so listening starts on it without searching for a port again.
    std::thread listener([&server] { server.listen_after_bind(); });
    // stop() only takes once the server runs.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    std::optional<GoogleSignIn> sign_in;
    bool cancelled = false;
    {
        std::unique_lock lock(attempt->mutex);
        // Waits until the one request is taken, the attempt is cancelled, or kCallbackWait (300 s)
        // runs out.
        attempt->changed.wait_for(lock, kCallbackWait, [&] { return attempt->answered || attempt->cancelled; });
        sign_in = attempt->sign_in;
        cancelled = attempt->cancelled;
    }
    // The server is stopped and its listener joined before the handler runs, so the port is
    // released first.
    server.stop();
    listener.join();

    // A cancelled attempt calls no handler and logs nothing. A timeout, a wrong path or an empty
    // id_token only logs a warning.
    if (!cancelled) {
        if (sign_in && !sign_in->id_token.empty()) {
            try {
                // Errors thrown by the handler are logged, so they never escape the thread.
                handler(*sign_in);
            } catch (const std::exception& e) {
                log::error(std::string("Auth callback handler failed: ") + e.what());
            }
        } else {
            log::warning("Google auth flow timed out or was cancelled");
        }
    }
    std::lock_guard lock(attempt->mutex);
    // This is the last step, so reap_finished can join this thread once it sees the flag.
    attempt->finished = true;
}

RefreshedIdToken FirebaseAuthManager::refresh_id_token(const std::string& refresh_token, const std::string& api_key) {
    net::HttpRequest request;
    request.method = "POST";
    request.url = token_url_;
    // The API key travels in the query string; the refresh token travels in the form body.
    request.query = {{"key", api_key}};
    request.body = net::form_body({{"grant_type", "refresh_token"}, {"refresh_token", refresh_token}});
    request.content_type = "application/x-www-form-urlencoded";
    request.timeout = kRefreshTimeout;
    const net::HttpOutcome outcome = net::perform(request);
    if (const auto* failure = std::get_if<net::HttpFailure>(&outcome))
        throw InvalidValueError("Token refresh failed: " + failure->message);
    const auto& reply = std::get<net::HttpReply>(outcome);
    if (reply.status != 200)
        throw InvalidValueError("Token refresh failed: " + std::to_string(reply.status) + " " + reply.body);

    // The non-throwing parse turns a body that is not JSON into a discarded value, which falls
    // through to the "No id_token" error.
    const json data = json::parse(reply.body, nullptr, false);
    std::string token;
    if (data.is_object()) {
        // A non-empty id_token is preferred; access_token is used only when id_token is missing.
        for (const char* key : {"id_token", "access_token"}) {
            auto it = data.find(key);
            if (it != data.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) {
                token = it->get<std::string>();
                break;
            }
        }
    }
    if (token.empty()) throw InvalidValueError("No id_token in refresh response");
    return {token, lifetime_of(data)};
}

}  // namespace quorvel
