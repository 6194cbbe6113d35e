/*
 * Runs the program under test as a child process and talks to it over HTTP. The constructor builds
 * the child's environment and arguments, then forks with stdout and stderr on a pipe. It starts
 * reader_, which appends everything to output_ and signals output_grew_; wait_for_start, output
 * and output_has read that buffer under output_mutex_. The port comes from the program's own start
 * message, because the program is asked for port 0. stop and wait_exit reap the child once and
 * cache its exit code, and the destructor calls stop before joining the reader.
 */
#include "support/test_server.h"

#include <httplib.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <regex>
#include <stdexcept>

extern char** environ;

#ifndef QUORVEL_BINARY
#error "QUORVEL_BINARY must name the program under test"
#endif

namespace quorvel::testing {
namespace {

// Copies this process's environment and lays extra over it, so extra wins on a name clash. The map
// sorts entries by name and drops entries without =.
std::vector<std::string> build_environment(const std::map<std::string, std::string>& extra) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry(*e);
        auto eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [k, v] : extra) env[k] = v;
    std::vector<std::string> out;
    for (const auto& [k, v] : env) out.push_back(k + "=" + v);
    return out;
}


httplib::Headers to_headers(const std::map<std::string, std::string>& headers) {
    httplib::Headers out;
    for (const auto& [k, v] : headers) out.emplace(k, v);
    return out;
}

}  // namespace

std::string HttpResult::header(const std::string& name) const {
    for (const auto& [k, v] : headers) {
        // The name match ignores case and the first match wins; a missing header gives "", the
        // same as an empty value.
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    }
    return "";
}

TestServer::TestServer(Options options) {
    if (options.base_dir) {
        base_dir_ = *options.base_dir;
    } else {
        temp_ = std::make_unique<TempDir>();
        base_dir_ = temp_->path();
    }
    auto env_map = options.env;
    // This is set after copying options.env, so it overrides any QUORVEL_BASE_DIR given there.
    env_map["QUORVEL_BASE_DIR"] = base_dir_.string();
    const auto env = build_environment(env_map);
    std::vector<std::string> args = {options.binary ? options.binary->string() : std::string(QUORVEL_BINARY)};
    if (options.headless) args.push_back("--headless");
    // Port 0 makes the program pick its own port and report it, and wait_for_start reads that
    // report from the output.
    args.insert(args.end(), {"--port", "0"});
    args.insert(args.end(), options.args.begin(), options.args.end());

    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::dup2(pipe_fds[1], STDOUT_FILENO);
        ::dup2(pipe_fds[1], STDERR_FILENO);
        ::close(pipe_fds[0]);
        ::close(pipe_fds[1]);
        // Exit codes 126 and 127 tell a failed chdir from a failed exec. execve does not search
        // PATH, so the binary must be given as a path.
        if (::chdir(base_dir_.c_str()) != 0) _exit(126);
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        ::execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    ::close(pipe_fds[1]);
    out_fd_ = pipe_fds[0];
    reader_ = std::thread([this] {
        char buf[4096];
        while (true) {
            // The loop ends at end of file, once every holder of the write end has closed it, or
            // on a read error.
            ssize_t n = ::read(out_fd_, buf, sizeof buf);
            if (n <= 0) break;
            {
                std::lock_guard lock(output_mutex_);
                output_.append(buf, static_cast<size_t>(n));
            }
            output_grew_.notify_all();
        }
        {
            std::lock_guard lock(output_mutex_);
            eof_ = true;
        }
        output_grew_.notify_all();
    });
    if (options.expect_start) wait_for_start();
}

void TestServer::wait_for_start() {
    // Output containing "Server started successfully on port 41234" sets port_ to 41234; the first
    // match counts.
    static const std::regex started("Server started successfully on port (\\d+)");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    {
        // Woken by each piece of output, so that a start is seen the moment it is reported.
        std::unique_lock lock(output_mutex_);
        while (std::chrono::steady_clock::now() < deadline) {
            std::smatch m;
            if (std::regex_search(output_, m, started)) {
                port_ = std::stoi(m[1].str());
                return;
            }
            // Output ended without the message, so the child is gone and waiting longer cannot
            // help.
            if (eof_) break;
            output_grew_.wait_until(lock, deadline);
        }
    }
    // output is read only after the scope above has released output_mutex_, since output locks the
    // same non-recursive mutex.
    const std::string out = output();
    stop();
    throw std::runtime_error("server did not start; output:\n" + out);
}

TestServer::~TestServer() {
    stop();
    if (reader_.joinable()) reader_.join();
    if (out_fd_ >= 0) ::close(out_fd_);
}

int TestServer::stop() {
    // SIGTERM is sent only while the child is unreaped; otherwise stop just returns the cached
    // code.
    if (pid_ > 0) ::kill(pid_, SIGTERM);
    return wait_exit();
}

int TestServer::wait_exit() {
    if (pid_ <= 0) return exit_code_;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // A death by signal maps to 128 plus the signal number, e.g. 143 for SIGTERM (15).
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // After the join, output holds everything the child wrote.
    if (reader_.joinable()) reader_.join();
    return exit_code_;
}

std::string TestServer::output() const {
    std::lock_guard lock(output_mutex_);
    return output_;
}

bool TestServer::output_has(const std::string& text, size_t times) const {
    const auto count = [&] {
        size_t n = 0;
        // The search restarts one past each hit, so overlapping matches count: "aa" occurs twice
        // in "aaa".
        for (size_t at = output_.find(text); at != std::string::npos; at = output_.find(text, at + 1)) ++n;
        return n;
    };
    std::unique_lock lock(output_mutex_);
    // The wait also ends at end of output, so the count is checked again: a finished program with
    // too few matches gives false.
    return output_grew_.wait_for(lock, std::chrono::seconds(20), [&] { return count() >= times || eof_; }) &&
           count() >= times;
}

HttpResult TestServer::request(const std::string& method, const std::string& path, const std::string& body,
                               const std::string& content_type,
                               const std::map<std::string, std::string>& headers) {
    httplib::Client client("127.0.0.1", port_);
    // Each call opens and closes its own connection, with a 60-second read timeout.
    client.set_read_timeout(60, 0);
    client.set_keep_alive(false);
    client.set_tcp_nodelay(true);
    httplib::Request req;
    req.method = method;
    req.path = path;
    req.headers = to_headers(headers);
    // POST, PUT and PATCH always get the body, even an empty one; the content type is set only
    // when a body is attached.
    if (!body.empty() || method == "POST" || method == "PUT" || method == "PATCH") {
        req.body = body;
        if (!content_type.empty()) req.set_header("Content-Type", content_type);
    }
    httplib::Response res;
    httplib::Error err = httplib::Error::Success;
    HttpResult out;
    if (!client.send(req, res, err)) {
        // A transport failure, such as a refused connection or a timeout, shows as status -1 with
        // httplib's error text as the body.
        out.status = -1;
        out.body = httplib::to_string(err);
        return out;
    }
    out.status = res.status;
    out.body = res.body;
    for (const auto& [k, v] : res.headers) out.headers.emplace(k, v);
    return out;
}

HttpResult TestServer::get(const std::string& path, const std::map<std::string, std::string>& headers) {
    return request("GET", path, "", "", headers);
}
HttpResult TestServer::post(const std::string& path, const json& body, const std::map<std::string, std::string>& headers) {
    // A null JSON value sends an empty body rather than "null".
    return request("POST", path, body.is_null() ? "" : body.dump(), "application/json", headers);
}
HttpResult TestServer::put(const std::string& path, const json& body, const std::map<std::string, std::string>& headers) {
    return request("PUT", path, body.is_null() ? "" : body.dump(), "application/json", headers);
}
HttpResult TestServer::patch(const std::string& path, const json& body, const std::map<std::string, std::string>& headers) {
    return request("PATCH", path, body.is_null() ? "" : body.dump(), "application/json", headers);
}
HttpResult TestServer::del(const std::string& path, const std::map<std::string, std::string>& headers) {
    return request("DELETE", path, "", "", headers);
}

HttpResult TestServer::upload(const std::string& path, const std::optional<std::string>& filename,
                              const std::string& content, const std::string& field) {
    const std::string boundary = "----quorvel-test-boundary-7d1f";
    std::string body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + field + "\"";
    // Without a filename, the part carries only its field name.
    if (filename) body += "; filename=\"" + *filename + "\"";
    body += "\r\nContent-Type: application/octet-stream\r\n\r\n" + content + "\r\n--" + boundary + "--\r\n";
    return request("POST", path, body, "multipart/form-data; boundary=" + boundary);
}

}  // namespace quorvel::testing
