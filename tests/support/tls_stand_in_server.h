#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/stand_in_server.h"

namespace quorvel::testing {

// One request as the TLS stand-in received it, with the client certificate it was made with.
struct TlsStandInRequest {
    StandInRequest http;
    std::string client_subject;                 // the client certificate's subject, one line
    std::vector<std::string> presented_chain;   // subjects of the certificates sent beside it
};

// An HTTPS server on a free loopback port, standing in for ANAF: it requires a client
// certificate that chains to `client_ca`, answers one connection at a time with whatever the
// handler returns, and records every request. Extra reply headers go in `headers`.
class TlsStandInServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string content_type = "application/json";
        std::map<std::string, std::string> headers;
    };
    using Handler = std::function<Reply(const TlsStandInRequest&)>;

    TlsStandInServer(const std::filesystem::path& cert, const std::filesystem::path& key,
                     const std::filesystem::path& client_ca, Handler handler);
    ~TlsStandInServer();
    TlsStandInServer(const TlsStandInServer&) = delete;
    TlsStandInServer& operator=(const TlsStandInServer&) = delete;

    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_); }
    std::vector<TlsStandInRequest> requests() const;
    // Handshakes that failed, e.g. a client the server would not accept or that refused it.
    int failed_handshakes() const { return failed_handshakes_; }

    // For a handler that must not answer in time: waits until the server stops.
    void hold_until_stopped();

private:
    void serve();
    void handle_connection(int fd);

    Handler handler_;
    void* ctx_ = nullptr;  // SSL_CTX
    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> failed_handshakes_{0};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::vector<TlsStandInRequest> requests_;
};

}  // namespace quorvel::testing
