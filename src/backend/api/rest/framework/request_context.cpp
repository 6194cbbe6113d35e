/*
 * Holds one request's validated path, query and body values, and opens its database session
 * lazily. session() asks the active database manager on its first call, read mode for GET and HEAD
 * and write mode otherwise, then returns the same session on later calls. finish_session ends that
 * session and lets it go, so has_session reports false afterwards.
 */
#include "api/rest/framework/request_context.h"

#include <httplib.h>

#include "persistence/database/active_database_manager.h"

namespace quorvel::http {

RequestContext::RequestContext(const httplib::Request& raw, json path, json query, json body)
    : raw_(raw), path_(std::move(path)), query_(std::move(query)), body_(std::move(body)) {}

RequestContext::~RequestContext() = default;

std::string RequestContext::header(const std::string& name) const {
    return raw_.get_header_value(name);
}

// Null until set_uploads has been called; a text part with the same field name is passed over.
const UploadedFile* RequestContext::upload(const std::string& field) const {
    if (uploads_ == nullptr) return nullptr;
    for (const auto& part : *uploads_)
        if (part.field == field && part.file) return &part;
    return nullptr;
}

db::Session& RequestContext::session() {
    if (!session_) {
        const bool reads_only = raw_.method == "GET" || raw_.method == "HEAD";
        session_ = db::get_manager().get_session(reads_only ? db::Session::Mode::Read
                                                            : db::Session::Mode::Write);
    }
    return *session_;
}

void RequestContext::finish_session(bool ok) {
    if (!session_) return;
    // Moved out before finish runs, so session_ is empty even if finish throws, and a second call
    // does nothing.
    auto session = std::move(session_);
    session->finish(ok);
}

}  // namespace quorvel::http
