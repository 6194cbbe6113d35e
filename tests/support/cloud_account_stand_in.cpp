#include "support/cloud_account_stand_in.h"

#include "adapters/quorvel_cloud/quorvel_cloud_client.h"

namespace quorvel::testing {

using json = nlohmann::json;

std::string form_decode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

namespace {

std::map<std::string, std::string> form_fields(const std::string& body) {
    std::map<std::string, std::string> fields;
    size_t pos = 0;
    while (pos <= body.size()) {
        size_t end = body.find('&', pos);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(pos, end - pos);
        const size_t eq = pair.find('=');
        if (eq != std::string::npos) fields[form_decode(pair.substr(0, eq))] = form_decode(pair.substr(eq + 1));
        pos = end + 1;
    }
    return fields;
}

std::string first(const StandInRequest& request, const std::string& key) {
    auto values = request.values(key);
    return values.empty() ? "" : values.front();
}

}  // namespace

CloudAccountStandIns::CloudAccountStandIns()
    : api_(std::make_unique<StandInServer>([this](const StandInRequest& r) { return answer_api(r); })),
      web_(std::make_unique<StandInServer>([this](const StandInRequest& r) { return answer_web(r); })),
      tokens_(std::make_unique<StandInServer>([this](const StandInRequest& r) { return answer_tokens(r); })) {}

void CloudAccountStandIns::sign_in_as(const User& user, long long expires_in) {
    std::lock_guard lock(mutex_);
    user_ = user;
    accepted_id_tokens_[user.id_token] = user.email;
    refresh_tokens_[user.refresh_token] = {user.id_token + "-renewed", expires_in};
    accepted_id_tokens_[user.id_token + "-renewed"] = user.email;
}

void CloudAccountStandIns::add_refresh_token(const std::string& refresh_token, const std::string& id_token,
                                             long long expires_in) {
    std::lock_guard lock(mutex_);
    refresh_tokens_[refresh_token] = {id_token, expires_in};
    accepted_id_tokens_[id_token] = "";
}

void CloudAccountStandIns::set_anaf_start(StandInReply reply) {
    std::lock_guard lock(mutex_);
    anaf_start_ = std::move(reply);
}

void CloudAccountStandIns::set_anaf_status(StandInReply reply) {
    std::lock_guard lock(mutex_);
    anaf_status_ = std::move(reply);
}

std::map<std::string, std::string> CloudAccountStandIns::env() const {
    return {{"QUORVEL_CLOUD_API_URL", api_->url()},
            {"QUORVEL_CLOUD_WEB_URL", web_->url()},
            {"QUORVEL_FIREBASE_TOKEN_URL", tokens_->url() + "/v1/token"},
            {"QUORVEL_FIREBASE_API_KEY", kApiKey}};
}

void CloudAccountStandIns::set_other_api(StandInServer::Handler handler) {
    std::lock_guard lock(mutex_);
    other_api_ = std::move(handler);
}

StandInReply CloudAccountStandIns::answer_api(const StandInRequest& request) {
    std::lock_guard lock(mutex_);
    const std::string auth = request.headers.count("authorization") ? request.headers.at("authorization") : "";
    const std::string bearer = auth.rfind("Bearer ", 0) == 0 ? auth.substr(7) : "";
    const bool accepted = accepted_id_tokens_.count(bearer) > 0;
    if (!accepted) return {401, R"({"detail": "Invalid Firebase token"})"};
    if (request.method == "POST" && request.path == "/firebase-login")
        return {200, json{{"email", accepted_id_tokens_[bearer]}}.dump()};
    if (request.method == "GET" && request.path == "/anaf/oauth/status") return anaf_status_;
    if (request.method == "GET" && request.path == "/anaf/oauth/start") return anaf_start_;
    if (other_api_) return other_api_(request);
    return {404, R"({"detail": "Not Found"})"};
}

StandInReply CloudAccountStandIns::answer_web(const StandInRequest& request) {
    std::lock_guard lock(mutex_);
    if (request.path != "/login") return {404, ""};
    const std::string callback = first(request, "callback");
    using quorvel::cloud::encode_path_segment;
    const std::string location = callback + "?id_token=" + encode_path_segment(user_.id_token) +
                                 "&refresh_token=" + encode_path_segment(user_.refresh_token) +
                                 "&email=" + encode_path_segment(user_.email) + "&name=" + encode_path_segment(user_.name);
    return {302, "", "text/html", {{"Location", location}}};
}

StandInReply CloudAccountStandIns::answer_tokens(const StandInRequest& request) {
    std::lock_guard lock(mutex_);
    if (request.method != "POST" || request.path != "/v1/token") return {404, ""};
    if (first(request, "key") != kApiKey)
        return {400, R"({"error": {"code": 400, "message": "API key not valid. Please pass a valid API key."}})"};
    auto fields = form_fields(request.body);
    auto it = refresh_tokens_.find(fields["refresh_token"]);
    if (fields["grant_type"] != "refresh_token" || it == refresh_tokens_.end())
        return {400, R"({"error": {"code": 400, "message": "INVALID_REFRESH_TOKEN"}})"};
    return {200, json{{"access_token", it->second.first},
                      {"expires_in", std::to_string(it->second.second)},
                      {"token_type", "Bearer"},
                      {"refresh_token", it->first},
                      {"id_token", it->second.first}}
                     .dump()};
}

}  // namespace quorvel::testing
