/*
 * Serves HTTP on a loopback port from one background thread, one connection at a time. The
 * constructor binds to port 0, reads back the port the system chose and starts serve, which polls
 * for connections and passes each to handle_connection. That function reads the request with
 * read_stand_in_request, records it under mutex_, asks the handler for a reply, writes it, and
 * then the socket is closed. stopping_ is shared by the serve loop, handle_connection,
 * hold_until_stopped and the destructor, which sets it and joins the thread. Parsing takes its
 * bytes through a callback rather than from the socket directly.
 */
#include "support/stand_in_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>

namespace quorvel::testing {
namespace {

// Turns %XX into its byte only when two hex digits follow, keeping a malformed % as is. + becomes
// a space only when plus_is_space is set: "a%2Fb+c" gives "a/b c" with it and "a/b+c" without.
std::string percent_decode(const std::string& text, bool plus_is_space) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else if (c == '+' && plus_is_space) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string lower(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trim(const std::string& text) {
    const size_t b = text.find_first_not_of(" \t");
    // \r is trimmed only at the end, where a header line may keep it; a value of only blanks gives
    // "".
    const size_t e = text.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : text.substr(b, e - b + 1);
}

bool send_all(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL makes a send to a closed peer fail here instead of raising SIGPIPE in the
        // test process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        // A closed peer or an error stops the reply; handle_connection ignores the result.
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 401: return "Unauthorized";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        // Any status not listed still gets a reason phrase, so the status line keeps its three
        // parts.
        default: return "Status";
    }
}

}  // namespace

std::vector<std::string> StandInRequest::values(const std::string& key) const {
    std::vector<std::string> out;
    // Returns the values in the order received, so repeated keys keep their order; a missing key
    // gives an empty vector.
    for (const auto& [k, v] : query)
        if (k == key) out.push_back(v);
    return out;
}

StandInServer::StandInServer(Handler handler) : handler_(std::move(handler)) {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listen_fd_ < 0) throw std::runtime_error("socket failed");
    int yes = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which is read back just below.
    addr.sin_port = 0;
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_fd_, 16) != 0)
        throw std::runtime_error("bind/listen failed");
    socklen_t len = sizeof addr;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // The thread starts last, once listen_fd_ and port_ are set, since serve reads them.
    thread_ = std::thread([this] { serve(); });
}

StandInServer::~StandInServer() {
    {
        // The flag is set under the mutex, so a hold_until_stopped waiter cannot miss the notify
        // between its check and its wait.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    if (thread_.joinable()) thread_.join();
    ::close(listen_fd_);
}

void StandInServer::serve() {
    while (!stopping_) {
        pollfd p{listen_fd_, POLLIN, 0};
        // The short timeout lets the loop notice stopping_ within about 50 ms, even with no
        // connections.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept(listen_fd_, nullptr, nullptr);
        if (fd < 0) continue;
        handle_connection(fd);
        ::close(fd);
    }
}

bool read_stand_in_request(const std::function<long(char*, size_t)>& receive, StandInRequest& request) {
    std::string data;
    char buf[8192];
    size_t header_end = std::string::npos;
    while (header_end == std::string::npos) {
        const long n = receive(buf, sizeof buf);
        if (n <= 0) return false;
        data.append(buf, static_cast<size_t>(n));
        // The head ends at the first blank line. Anything after it in the same chunk is the start
        // of the body.
        header_end = data.find("\r\n\r\n");
    }
    const size_t line_end = data.find("\r\n");
    const std::string line = data.substr(0, line_end);
    const size_t sp1 = line.find(' ');
    const size_t sp2 = line.rfind(' ');
    request.method = line.substr(0, sp1);
    // The target is the text between the first and last space: "GET /a%20b?x=1&x=2 HTTP/1.1" gives
    // path "/a b" and query x=1, x=2.
    const std::string target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    const size_t question = target.find('?');
    request.path = percent_decode(target.substr(0, question), false);
    if (question != std::string::npos) {
        const std::string query = target.substr(question + 1);
        size_t start = 0;
        // Using <= lets the pair after the final & be read. Empty pairs, as in "a&&b" or a
        // trailing &, are skipped, and a key without = gets an empty value.
        while (start <= query.size()) {
            size_t amp = query.find('&', start);
            if (amp == std::string::npos) amp = query.size();
            const std::string pair = query.substr(start, amp - start);
            if (!pair.empty()) {
                const size_t eq = pair.find('=');
                request.query.emplace_back(percent_decode(pair.substr(0, eq), true),
                                           eq == std::string::npos ? "" : percent_decode(pair.substr(eq + 1), true));
            }
            start = amp + 1;
        }
    }
    size_t pos = line_end + 2;
    while (pos < header_end) {
        const size_t end = data.find("\r\n", pos);
        const std::string header = data.substr(pos, end - pos);
        const size_t colon = header.find(':');
        // Header names are lowercased and values trimmed. A repeated header keeps its last value,
        // and lines without a colon are dropped.
        if (colon != std::string::npos) request.headers[lower(header.substr(0, colon))] = trim(header.substr(colon + 1));
        pos = end + 2;
    }
    request.body = data.substr(header_end + 4);
    if (auto it = request.headers.find("content-length"); it != request.headers.end()) {
        const size_t wanted = std::stoul(it->second);
        // Reads until Content-Length bytes are in or the peer stops; a short body is still
        // returned as complete.
        while (request.body.size() < wanted) {
            const long n = receive(buf, sizeof buf);
            if (n <= 0) break;
            request.body.append(buf, static_cast<size_t>(n));
        }
    }
    return true;
}

void StandInServer::handle_connection(int fd) {
    StandInRequest request;
    const bool complete = read_stand_in_request(
        [fd](char* buf, size_t size) -> long {
            pollfd p{fd, POLLIN, 0};
            // A peer that stays silent for five seconds ends the read as if it had gone away.
            if (::poll(&p, 1, 5000) <= 0) return -1;
            return ::recv(fd, buf, size, 0);
        },
        request);
    if (!complete) return;
    {
        std::lock_guard lock(mutex_);
        // The request is recorded before the handler runs, so a test sees it even while the
        // handler is holding.
        requests_.push_back(request);
    }
    const StandInReply reply = handler_(request);
    // A reply computed after shutdown began is not sent; the connection just closes.
    if (stopping_) return;
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
    out += "Content-Type: " + reply.content_type + "\r\n";
    out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
    // Connection: close matches the serve loop closing each socket after one reply.
    out += "Connection: close\r\n\r\n";
    out += reply.body;
    send_all(fd, out);
}

std::vector<StandInRequest> StandInServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

size_t StandInServer::request_count() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

void StandInServer::clear_requests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

void StandInServer::hold_until_stopped() {
    std::unique_lock lock(mutex_);
    // Returns once the destructor sets stopping_; handle_connection then sends nothing for that
    // request.
    stopped_.wait(lock, [this] { return stopping_.load(); });
}

int unused_loopback_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace quorvel::testing
