#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quorvel::testing {

// One request as a stand-in server received it.
struct StandInRequest {
    std::string method;
    std::string path;    // decoded, without the query
    std::vector<std::pair<std::string, std::string>> query;  // decoded, in order, keys may repeat
    std::map<std::string, std::string> headers;              // names in lower case
    std::string body;

    std::vector<std::string> values(const std::string& key) const;
};

// Reads one request's head and announced body through `receive` (which answers like recv);
// false when the peer went away before the head was in.
bool read_stand_in_request(const std::function<long(char*, size_t)>& receive, StandInRequest& request);

struct StandInReply {
    int status = 200;
    std::string body;
    std::string content_type = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;  // more header lines, e.g. Location
};

// A minimal HTTP/1.1 server on a free loopback port, standing in for an outside service. It
// answers one connection at a time with whatever the handler returns and records every request.
// Plain sockets rather than the HTTP library: the library caps request lines at 8 KiB, and a
// batch lookup of a thousand codes sends a longer one.
class StandInServer {
public:
    using Handler = std::function<StandInReply(const StandInRequest&)>;

    explicit StandInServer(Handler handler);
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    std::vector<StandInRequest> requests() const;
    size_t request_count() const;
    void clear_requests();

    // For a handler that must not answer in time: waits until the server stops.
    void hold_until_stopped();

private:
    void serve();
    void handle_connection(int fd);

    Handler handler_;
    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::vector<StandInRequest> requests_;
};

// A port on the loopback address where nothing listens (bound, then closed).
int unused_loopback_port();

}  // namespace quorvel::testing
