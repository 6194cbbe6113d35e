/*
 * Runs the real program as a child process through TestServer and checks its life cycle from
 * outside: a served request followed by stop() must exit with status 0 and print the startup and
 * shutdown lines, while a port already held by another socket must make startup exit with status 1
 * and a reason.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include "support/test_server.h"

using namespace quorvel::testing;

TEST(Process, StopsCleanlyOnSigtermWithItsClosingLines) {
    TestServer server;
    EXPECT_EQ(server.get("/api/businesses").status, 200);
    EXPECT_EQ(server.stop(), 0);
    const std::string out = server.output();
    for (const char* line : {"Starting Quorvel Desktop App...", "[1/3] Initializing server...",
                             "Initializing application...", "Application initialized successfully",
                             "✓ Server started successfully on port", "Shutdown requested...",
                             "Stopping server...", "Application closed."}) {
        // Each missing line is reported with the whole captured output, so a failure shows what
        // was printed instead.
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    }
    // A banner of 60 '=' characters must appear somewhere in the output.
    EXPECT_NE(out.find(std::string(60, '=')), std::string::npos);
}

TEST(Process, APortInUseFailsTheStartWithAReason) {
    // Binding to port 0 lets the kernel pick a free loopback port, and listen keeps that port
    // taken so the program's own bind on it must fail.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    // getsockname above filled addr with the port the kernel chose; ntohs turns it from network to
    // host byte order.
    const int port = ntohs(addr.sin_port);

    TestServer::Options options;
    // The program is expected to exit rather than serve, so the harness is told not to expect a
    // started server.
    options.expect_start = false;
    // The harness passes --port 0 first; a later --port wins.
    options.args = {"--port", std::to_string(port)};
    TestServer server(options);
    // Exit status 1 marks a failed start; the listening socket is closed only afterwards, so the
    // port stays taken until the program has given up.
    EXPECT_EQ(server.wait_exit(), 1);
    EXPECT_NE(server.output().find("✗ Server startup failed:"), std::string::npos) << server.output();
    ::close(fd);
}
