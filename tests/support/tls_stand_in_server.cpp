/*
 * Runs a loopback HTTPS server for tests on its own thread. The constructor loads the server
 * certificate, the key and the CA that client certificates must chain to, binds a free port and
 * starts serve(). serve() polls the listening socket every 50 ms so that it sees stopping_, and
 * passes each accepted socket to handle_connection(), one at a time. handle_connection() records
 * the client's subject, its presented chain and the parsed request under mutex_, then writes the
 * handler's reply. The destructor sets stopping_, wakes any handler blocked in
 * hold_until_stopped(), joins the thread, and only then closes the socket and frees the context.
 */
#include "support/tls_stand_in_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace quorvel::testing {
namespace {

// The header keeps ctx_ as void*; this casts it back to the OpenSSL context it holds.
SSL_CTX* as_ctx(void* p) { return static_cast<SSL_CTX*>(p); }

std::string one_line(const X509_NAME* name) {
    char buf[512];
    X509_NAME_oneline(name, buf, sizeof buf);
    return buf;
}

// Reads until the headers and the announced body are in; false when the peer went away.
bool read_request(SSL* ssl, StandInRequest& request) {
    // Adapts SSL_read to the shared request reader, which pulls bytes through the given function;
    // the size is narrowed to the int that SSL_read takes.
    return read_stand_in_request(
        [ssl](char* buf, size_t size) -> long { return SSL_read(ssl, buf, static_cast<int>(size)); }, request);
}

}  // namespace

TlsStandInServer::TlsStandInServer(const std::filesystem::path& cert, const std::filesystem::path& key,
                                   const std::filesystem::path& client_ca, Handler handler)
    : handler_(std::move(handler)) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    ctx_ = ctx;
    if (SSL_CTX_use_certificate_file(ctx, cert.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, key.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_load_verify_locations(ctx, client_ca.c_str(), nullptr) != 1)
        throw std::runtime_error("stand-in TLS server: cannot load its certificates");
    // Only the root is trusted: a client that leaves out its intermediate is not accepted.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);

    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listen_fd_ < 0) throw std::runtime_error("socket failed");
    int yes = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // The port stays 0 in addr, so the kernel picks a free loopback port; getsockname below reads
    // it back for url().
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_fd_, 16) != 0)
        throw std::runtime_error("bind/listen failed");
    socklen_t len = sizeof addr;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // The thread starts last, after the socket and port_ are set, because serve() uses them at
    // once.
    thread_ = std::thread([this] { serve(); });
}

TlsStandInServer::~TlsStandInServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    // Joined before the socket and the context go away, since a connection in progress still uses
    // both.
    if (thread_.joinable()) thread_.join();
    ::close(listen_fd_);
    SSL_CTX_free(as_ctx(ctx_));
}

void TlsStandInServer::serve() {
    while (!stopping_) {
        pollfd p{listen_fd_, POLLIN, 0};
        // The 50 ms timeout bounds how long the loop takes to notice stopping_ when no client
        // connects.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept(listen_fd_, nullptr, nullptr);
        if (fd < 0) continue;
        timeval five_seconds{5, 0};  // a client that stalls does not stall the server for ever
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &five_seconds, sizeof five_seconds);
        // Connections are served one by one on this thread; another client waits in the backlog of
        // 16 until this one closes.
        handle_connection(fd);
        ::close(fd);
    }
}

void TlsStandInServer::handle_connection(int fd) {
    SSL* ssl = SSL_new(as_ctx(ctx_));
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) != 1) {
        // Counts refusals from either side; the error queue is cleared so that it does not carry
        // into the next connection.
        ++failed_handshakes_;
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    TlsStandInRequest request;
    if (X509* peer = SSL_get1_peer_certificate(ssl)) {
        request.client_subject = one_line(X509_get_subject_name(peer));
        X509_free(peer);
    }
    // On the server's side the chain the client sent leaves its own certificate out.
    if (STACK_OF(X509)* chain = SSL_get_peer_cert_chain(ssl)) {
        for (int i = 0; i < sk_X509_num(chain); ++i)
            request.presented_chain.push_back(one_line(X509_get_subject_name(sk_X509_value(chain, i))));
    }
    // A peer that goes away before sending a full request is not recorded and gets no reply.
    if (read_request(ssl, request.http)) {
        {
            std::lock_guard lock(mutex_);
            // Recorded before the handler runs, so a test sees the request even when the handler
            // holds until stop.
            requests_.push_back(request);
        }
        const Reply reply = handler_(request);
        // After a held handler returns at shutdown, nothing is written back.
        if (!stopping_) {
            std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n";
            out += "Content-Type: " + reply.content_type + "\r\n";
            for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
            // Every reply closes the connection, which matches the one-request-per-connection
            // loop.
            out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
            out += reply.body;
            SSL_write(ssl, out.data(), static_cast<int>(out.size()));
            SSL_shutdown(ssl);
        }
    }
    ERR_clear_error();
    SSL_free(ssl);
}

std::vector<TlsStandInRequest> TlsStandInServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void TlsStandInServer::hold_until_stopped() {
    std::unique_lock lock(mutex_);
    // Returns at once if the server is already stopping.
    stopped_.wait(lock, [this] { return stopping_.load(); });
}

}  // namespace quorvel::testing
