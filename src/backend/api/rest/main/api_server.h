#pragma once

#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace quorvel::http {

class HttpApplication;

// Runs the HTTP application on a background thread, bound to the loopback address.
class ApiServer {
public:
    ApiServer(HttpApplication& app, int port);
    ~ApiServer();

    // Reserves the port (0 picks a free one), then on the server thread runs the start-up
    // actions and only then listens. Throws when the port cannot be bound.
    void start();
    // Waits until the port listens and answers a client, for up to `attempts` tenths of a
    // second. False if it never answered or the start-up actions failed.
    bool wait_until_ready(int attempts = 50);
    // Asks the server to finish and waits at most 5 seconds for its thread.
    void stop();

    int port() const { return port_; }
    // Set when the server thread ended with an error (start-up actions, listening).
    std::optional<std::string> failure() const;
    bool finished() const;

    static constexpr const char* kHost = "127.0.0.1";

private:
    void mark_listening();

    HttpApplication& app_;
    int port_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::shared_future<void> done_;
    mutable std::mutex mutex_;
    std::optional<std::string> failure_;
    std::condition_variable state_changed_;  // listening_ or thread_ended_ became true
    bool listening_ = false;
    bool thread_ended_ = false;
};

}  // namespace quorvel::http
