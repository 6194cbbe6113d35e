#include "api/rest/main/api_server.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <fcntl.h>

#include <chrono>

#include "api/rest/main/http_application.h"
#include "common/log.h"

namespace quorvel::http {
namespace {

// A kept-alive connection holds a worker while it idles: a browser keeps six open and the
// window its own, so leave room beyond them.
constexpr int kWorkerThreads = 16;
constexpr size_t kKeepAliveRequests = 1000;

// One TCP connect with a 0.1 s timeout; true when the port accepted it.
bool port_answers(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    bool ok = false;
    int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    if (rc == 0) {
        ok = true;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 100) == 1) {
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
            ok = err == 0;
        }
    }
    ::close(fd);
    return ok;
}

// Binds the address without listening, so that the port is ours (a busy port fails the start
// at once) while nobody can connect yet. Returns the bound port (the chosen one for port 0).
int reserve_port(const char* host, int port, int& fd_out) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("Could not create a socket");
    // The server's own socket sets the same option; both may be bound while neither listens.
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, host, &addr.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        if (port == 0) throw std::runtime_error("Could not bind a port on 127.0.0.1");
        throw std::runtime_error("Could not bind 127.0.0.1:" + std::to_string(port) +
                                 " (is another copy running?)");
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    fd_out = fd;
    return ntohs(addr.sin_port);
}

}  // namespace

ApiServer::ApiServer(HttpApplication& app, int port) : app_(app), port_(port) {}

ApiServer::~ApiServer() { stop(); }

void ApiServer::start() {
    server_ = std::make_unique<httplib::Server>();
    server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    // Headers and body go out in separate writes; without this a kept-alive connection waits
    // for a delayed acknowledgement between them.
    server_->set_tcp_nodelay(true);
    // The library closes a kept-alive connection after 5 requests; the page's requests then
    // pay for a new connection each time, and a busy client even more.
    server_->set_keep_alive_max_count(kKeepAliveRequests);
    // The library's default is SO_REUSEPORT, which would let a second copy share the port.
    // SO_REUSEADDR alone also lets the listening socket bind beside the reservation below.
    server_->set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    app_.install(*server_);
    int reserved = -1;
    port_ = reserve_port(kHost, port_, reserved);
    app_.set_port(port_);

    // The port listens only once the start-up actions succeeded: an early client is refused
    // rather than left waiting, and a failed start never accepts anybody.
    std::promise<void> finished;
    done_ = finished.get_future().share();
    thread_ = std::thread([this, reserved, finished = std::move(finished)]() mutable {
        try {
            app_.run_startup();
            const bool bound = server_->bind_to_port(kHost, port_);
            ::close(reserved);
            reserved = -1;
            if (!bound) throw std::runtime_error("Could not bind 127.0.0.1:" + std::to_string(port_));
            // The socket listens from here on: a client that connects now waits in the backlog
            // until the accept loop below takes it.
            mark_listening();
            server_->listen_after_bind();
        } catch (const std::exception& e) {
            std::lock_guard lock(mutex_);
            failure_ = e.what();
            log::error(std::string("Server start-up failed: ") + e.what());
        }
        if (reserved >= 0) ::close(reserved);
        {
            std::lock_guard lock(mutex_);
            thread_ended_ = true;
        }
        state_changed_.notify_all();
        finished.set_value();
    });
}

void ApiServer::mark_listening() {
    {
        std::lock_guard lock(mutex_);
        listening_ = true;
    }
    state_changed_.notify_all();
}

bool ApiServer::wait_until_ready(int attempts) {
    using namespace std::chrono_literals;
    // Woken by the server thread as soon as its socket listens or it gives up, rather than
    // polling: a start is over in milliseconds, far below any polling interval worth its cost.
    const auto deadline = std::chrono::steady_clock::now() + attempts * 100ms;
    {
        std::unique_lock lock(mutex_);
        state_changed_.wait_until(lock, deadline, [this] { return listening_ || thread_ended_; });
        if (failure_ || !listening_) return false;
    }
    // The accept loop starts right after; until it runs, stop() would not reach it. Then a
    // client's view: the port takes a connection.
    while (std::chrono::steady_clock::now() < deadline) {
        if (finished()) return false;
        if (server_->is_running() && port_answers(port_)) return true;
        std::this_thread::sleep_for(100us);
    }
    return false;
}

void ApiServer::stop() {
    if (!thread_.joinable()) return;
    server_->stop();
    if (done_.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        thread_.join();
    } else {
        thread_.detach();  // a daemon: the process may end without it
    }
}

std::optional<std::string> ApiServer::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

bool ApiServer::finished() const {
    return done_.valid() && done_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace quorvel::http
