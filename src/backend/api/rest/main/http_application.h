#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "api/rest/framework/router.h"
#include "api/rest/framework/uploaded_file.h"
#include "persistence/config/storage_config.h"

namespace httplib {
class Server;
class ContentReader;
struct Request;
struct Response;
}  // namespace httplib

namespace quorvel::http {

// The HTTP application: set-up, feature routers in their fixed order, the home page, static
// assets, the start-up hook and the request pipeline every endpoint shares.
class HttpApplication {
public:
    // Runs the set-up: storage directories, static files, page template, routers.
    HttpApplication(BaseConfig config, bool dev_mode);

    static constexpr const char* kTitle = "Quorvel Desktop App";

    // Start-up actions run once, in order, before the first request is answered.
    void on_startup(std::function<void()> action) { startup_.push_back(std::move(action)); }
    void run_startup();

    // Sends every request of the server through this application.
    void install(httplib::Server& server);
    // The port the server listens on; requests must name it in their Host header.
    void set_port(int port) { port_ = port; }

    Router& router() { return router_; }
    const BaseConfig& config() const { return config_; }

    void handle(const httplib::Request& req, httplib::Response& res, const UploadedFiles* uploads = nullptr);
    // Requests that may carry a body: it is read in pieces, within the size limit, then handled.
    void handle_with_body(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader);

private:
    Response dispatch(const httplib::Request& req, const UploadedFiles* uploads);
    Response run_route(const RouteMatch& match, const httplib::Request& req, const UploadedFiles* uploads);
    // Whether a form upload to this request's address is worth keeping: an endpoint takes it.
    // The endpoint a request with a body goes to, when it exists and the request may reach it.
    const Route* body_route(const httplib::Request& req) const;
    Response home_page() const;
    Response static_file(const std::string& rel_path) const;
    bool cross_site_allowed(const httplib::Request& req) const;

    BaseConfig config_;
    bool dev_mode_;
    bool static_mounted_ = false;
    bool page_available_ = false;
    std::atomic<int> port_{8000};
    Router router_;
    std::vector<std::function<void()>> startup_;
};

// Development mode: `--dev` among the arguments or DEV_MODE=1.
bool dev_mode_requested(const std::vector<std::string>& args);

}  // namespace quorvel::http
