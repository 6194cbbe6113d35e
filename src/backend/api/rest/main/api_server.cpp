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

constexpr int kWorkerThreads = 8;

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

}  // namespace

ApiServer::ApiServer(HttpApplication& app, int port) : app_(app), port_(port) {}

ApiServer::~ApiServer() { stop(); }

void ApiServer::start() {
    server_ = std::make_unique<httplib::Server>();
    server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    // Headers and body go out in separate writes; without this a kept-alive connection waits
    // for a delayed acknowledgement between them.
    server_->set_tcp_nodelay(true);
    app_.install(*server_);
    if (port_ == 0) {
        port_ = server_->bind_to_any_port(kHost);
        if (port_ < 0) throw std::runtime_error("Could not bind a port on 127.0.0.1");
    } else if (!server_->bind_to_port(kHost, port_)) {
        throw std::runtime_error("Could not bind 127.0.0.1:" + std::to_string(port_) +
                                 " (is another copy running?)");
    }
    app_.set_port(port_);

    std::promise<void> finished;
    done_ = finished.get_future().share();
    thread_ = std::thread([this, finished = std::move(finished)]() mutable {
        try {
            app_.run_startup();
            server_->listen_after_bind();
        } catch (const std::exception& e) {
            std::lock_guard lock(mutex_);
            failure_ = e.what();
            log::error(std::string("Server start-up failed: ") + e.what());
        }
        finished.set_value();
    });
}

bool ApiServer::wait_until_ready(int attempts) {
    using namespace std::chrono_literals;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (failure()) return false;
        if (server_ && server_->is_running() && port_answers(port_)) {
            std::this_thread::sleep_for(100ms);
            return true;
        }
        std::this_thread::sleep_for(100ms);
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
