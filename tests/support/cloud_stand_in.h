#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "support/stand_in_server.h"

namespace quorvel::testing {

// QuorvelCloud's public company endpoints, as far as the program relies on them:
//   GET /business/{cui}             404 when unknown, else the company object
//   GET /business?lista_cui=..      {"found": {code: company object}} for the known codes
class CloudStandIn {
public:
    enum class Mode { Answer, Fail500, Hold };

    CloudStandIn()
        : server_(std::make_unique<StandInServer>([this](const StandInRequest& r) { return answer(r); })) {}

    // The company object served for this code (keys "cui", "denumire", "nr_reg_com" and any other).
    void add(const std::string& code, nlohmann::json company) {
        std::lock_guard lock(mutex_);
        companies_[code] = std::move(company);
    }
    void add(const std::string& code, const std::string& name, const std::string& reg_com) {
        add(code, nlohmann::json{{"cui", std::stoll(code)}, {"denumire", name}, {"nr_reg_com", reg_com}});
    }
    void set_mode(Mode mode) { mode_ = mode; }

    std::string url() const { return server_->url(); }
    StandInServer& server() { return *server_; }
    size_t request_count() const { return server_->request_count(); }
    size_t batch_request_count() const {
        size_t n = 0;
        for (const auto& r : server_->requests()) n += r.path == "/business";
        return n;
    }

private:
    StandInReply answer(const StandInRequest& request) {
        if (mode_ == Mode::Hold) {
            server_->hold_until_stopped();
            return {503, ""};
        }
        if (mode_ == Mode::Fail500) return {500, R"({"error": "register unavailable"})"};
        std::lock_guard lock(mutex_);
        if (request.path == "/business") {
            nlohmann::json found = nlohmann::json::object();
            for (const auto& code : request.values("lista_cui"))
                if (auto it = companies_.find(code); it != companies_.end()) found[code] = it->second;
            return {200, nlohmann::json{{"found", found}, {"not_found", nlohmann::json::array()}}.dump()};
        }
        const std::string prefix = "/business/";
        if (request.path.rfind(prefix, 0) == 0) {
            auto it = companies_.find(request.path.substr(prefix.size()));
            if (it == companies_.end()) return {404, R"({"detail": "Not found"})"};
            return {200, it->second.dump()};
        }
        return {404, ""};
    }

    std::mutex mutex_;
    std::map<std::string, nlohmann::json> companies_;
    std::atomic<Mode> mode_{Mode::Answer};
    std::unique_ptr<StandInServer> server_;
};

}  // namespace quorvel::testing
