#pragma once

#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace quorvel::testing {

using json = nlohmann::json;

struct HttpResult {
    int status = 0;
    std::string body;
    std::multimap<std::string, std::string> headers;

    json json_body() const { return json::parse(body); }
    std::string header(const std::string& name) const;
};

// The real program, started headless on a free port with its own temporary base directory.
class TestServer {
public:
    struct Options {
        std::map<std::string, std::string> env;  // added to this process's environment
        std::vector<std::string> args;           // extra arguments
        std::optional<std::filesystem::path> base_dir;  // default: a fresh temporary one
        bool expect_start = true;                // false: the caller checks a failed start
        std::optional<std::filesystem::path> binary;  // default: the program under test
        bool headless = true;                    // false: the program opens its window if it can
    };

    TestServer() : TestServer(Options{}) {}
    explicit TestServer(Options options);
    ~TestServer();

    int port() const { return port_; }
    const std::filesystem::path& base_dir() const { return base_dir_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    HttpResult get(const std::string& path, const std::map<std::string, std::string>& headers = {});
    HttpResult post(const std::string& path, const json& body, const std::map<std::string, std::string>& headers = {});
    HttpResult put(const std::string& path, const json& body, const std::map<std::string, std::string>& headers = {});
    HttpResult patch(const std::string& path, const json& body, const std::map<std::string, std::string>& headers = {});
    HttpResult del(const std::string& path, const std::map<std::string, std::string>& headers = {});
    // POSTs one file as a multipart form; without a name the part carries none.
    HttpResult upload(const std::string& path, const std::optional<std::string>& filename, const std::string& content,
                      const std::string& field = "file");
    // Any method, raw body and content type.
    HttpResult request(const std::string& method, const std::string& path, const std::string& body,
                       const std::string& content_type, const std::map<std::string, std::string>& headers = {});

    // Sends SIGTERM and waits; returns the exit code.
    int stop();
    // Waits for the process to end by itself; returns the exit code.
    int wait_exit();
    bool running() const { return pid_ > 0; }
    int pid() const { return pid_; }
    std::string output() const;
    // Waits (up to 20 s) until the output holds `text` at least `times` times: the program's log
    // may reach us after the response that followed it.
    bool output_has(const std::string& text, size_t times = 1) const;

private:
    void wait_for_start();

    std::unique_ptr<TempDir> temp_;
    std::filesystem::path base_dir_;
    int pid_ = -1;
    int port_ = 0;
    int out_fd_ = -1;
    int exit_code_ = -1;
    std::thread reader_;
    mutable std::mutex output_mutex_;
    mutable std::condition_variable output_grew_;  // more output arrived, or its end
    std::string output_;
    bool eof_ = false;
};

}  // namespace quorvel::testing
