#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "api/rest/framework/uploaded_file.h"
#include "common/json.h"
#include "persistence/database/session.h"

namespace httplib {
struct Request;
}

namespace quorvel::http {

using quorvel::json;

// What an endpoint sees of its request: the validated path, query and body values, and the
// request's database session, opened on first use and ended by the frame (commit on a normal
// return, rollback when the endpoint throws).
class RequestContext {
public:
    RequestContext(const httplib::Request& raw, json path, json query, json body);
    ~RequestContext();

    const json& path() const { return path_; }
    const json& query() const { return query_; }
    const json& body() const { return body_; }

    long long path_int(const std::string& name) const { return path_.at(name).get<long long>(); }
    std::string path_str(const std::string& name) const { return path_.at(name).get<std::string>(); }

    const httplib::Request& raw() const { return raw_; }
    std::string header(const std::string& name) const;

    // The first part of a form upload sent in this field, or null.
    const UploadedFile* upload(const std::string& field) const;
    void set_uploads(const UploadedFiles* uploads) { uploads_ = uploads; }

    // The request's session on the active business database; waits while a switch is in progress.
    db::Session& session();
    bool has_session() const { return session_ != nullptr; }
    // Called by the frame once the endpoint is done.
    void finish_session(bool ok);

private:
    const httplib::Request& raw_;
    json path_;
    json query_;
    json body_;
    const UploadedFiles* uploads_ = nullptr;
    std::unique_ptr<db::Session> session_;
};

}  // namespace quorvel::http
