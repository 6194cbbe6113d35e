#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "api/rest/framework/request_context.h"
#include "api/rest/framework/response.h"
#include "api/rest/framework/schema.h"
#include "application/errors/errors.h"

namespace quorvel::http {

// How one endpoint turns the application's typed errors into statuses. Every endpoint starts
// from the common table (not found 404, invalid value 400, HTTP errors their own status,
// anything else 500 with its message) and names its exceptions beside its declaration.
struct ErrorMap {
    std::map<ErrorKind, int> statuses;
    // Fixed detail for 500 answers instead of the error's own text.
    std::optional<std::string> internal_error_detail;
    // Put before the message of every mapped error ("Sync failed: ").
    std::string detail_prefix;
    // When set, every failure answered 500 is logged with this before its own text
    // ("Error listing transactions: "), whatever detail the answer carries.
    std::string log_prefix;
    // Statuses of HTTP errors raised below the endpoint and passed on as they are; named here
    // only so that the API description lists them.
    std::set<int> passed_on;

    ErrorMap& map(ErrorKind kind, int status) {
        statuses[kind] = status;
        return *this;
    }
    ErrorMap& logged_as(std::string prefix) {
        log_prefix = std::move(prefix);
        return *this;
    }
    ErrorMap& answered_500_as(std::string detail) {
        internal_error_detail = std::move(detail);
        return *this;
    }
    ErrorMap& passes_on(int status) {
        passed_on.insert(status);
        return *this;
    }
};

// One part of a multipart/form-data upload. The endpoint reads the parts itself; this only
// describes them.
struct FormField {
    std::string name;
    bool is_file = false;
    bool required = true;

    static FormField file(std::string name) { return {std::move(name), true, true}; }
    static FormField text(std::string name) { return {std::move(name), false, true}; }
    FormField optional() && {
        required = false;
        return std::move(*this);
    }
};

struct RouteOptions {
    std::vector<Field> query;            // declared query parameters
    std::optional<Schema> body;          // JSON body schema; absent: no JSON body read
    bool body_required = true;
    int status = 200;                    // success status of JSON answers
    ErrorMap errors;
    // The success body, for the API description only: answers are not checked against it.
    std::optional<Field> response;
    // The parts of a multipart/form-data upload, for the API description; empty: not an upload.
    std::vector<FormField> multipart;
    // The largest request body this endpoint takes, when it differs from the general upload limit.
    std::optional<std::uint64_t> max_body_bytes;
};

using Handler = std::function<Response(RequestContext&)>;

struct PathSegment {
    enum class Kind { Literal, Param, Rest } kind = Kind::Literal;
    std::string text;  // literal text or parameter name
    FieldType type = FieldType::String;
    bool signed_int = false;  // {name:signed}: an integer that may be negative
};

struct Route {
    std::string method;
    std::string pattern;
    std::vector<PathSegment> segments;
    Handler handler;
    RouteOptions options;
};

class Router;

// Routes that share a path prefix: one per feature.
class RouteGroup {
public:
    RouteGroup(Router& router, std::string prefix) : router_(router), prefix_(std::move(prefix)) {}

    // Handlers return a Response, or any JSON value answered with the route's status.
    template <typename F>
    RouteGroup& get(const std::string& path, F&& f, RouteOptions o = {}) { return add("GET", path, std::forward<F>(f), std::move(o)); }
    template <typename F>
    RouteGroup& post(const std::string& path, F&& f, RouteOptions o = {}) { return add("POST", path, std::forward<F>(f), std::move(o)); }
    template <typename F>
    RouteGroup& put(const std::string& path, F&& f, RouteOptions o = {}) { return add("PUT", path, std::forward<F>(f), std::move(o)); }
    template <typename F>
    RouteGroup& patch(const std::string& path, F&& f, RouteOptions o = {}) { return add("PATCH", path, std::forward<F>(f), std::move(o)); }
    template <typename F>
    RouteGroup& del(const std::string& path, F&& f, RouteOptions o = {}) { return add("DELETE", path, std::forward<F>(f), std::move(o)); }

    template <typename F>
    RouteGroup& add(const std::string& method, const std::string& path, F&& f, RouteOptions o);

private:
    Router& router_;
    std::string prefix_;
};

struct RouteMatch {
    const Route* route = nullptr;
    std::map<std::string, std::string> params;  // raw text of each path parameter
};

// Routes by method and path. Path templates use {name} (text), {name:int} (digits only),
// {name:signed} (digits after an optional minus), {name:float} and
// {name:path} (the rest of the path). Among matching templates a fixed segment wins over a
// parameter in the same position, whatever the order of registration.
class Router {
public:
    RouteGroup group(std::string prefix) { return RouteGroup(*this, std::move(prefix)); }
    void add(std::string method, const std::string& pattern, Handler handler, RouteOptions options);

    enum class Outcome { Found, NotFound, MethodNotAllowed };
    Outcome match(const std::string& method, const std::string& path, RouteMatch& out,
                  std::vector<std::string>* allowed = nullptr) const;

    const std::vector<Route>& routes() const { return routes_; }

private:
    std::vector<Route> routes_;
};

template <typename F>
RouteGroup& RouteGroup::add(const std::string& method, const std::string& path, F&& f, RouteOptions o) {
    using Result = std::invoke_result_t<F&, RequestContext&>;
    if constexpr (std::is_void_v<Result>) {
        const int status = o.status == 200 ? 204 : o.status;
        o.status = status;  // the route table states the status actually answered
        router_.add(method, prefix_ + path,
                    Handler([fn = std::forward<F>(f), status](RequestContext& ctx) {
                        fn(ctx);
                        Response r = Response::no_content();
                        r.status = status;
                        return r;
                    }),
                    std::move(o));
    } else if constexpr (std::is_same_v<Result, Response>) {
        router_.add(method, prefix_ + path, Handler(std::forward<F>(f)), std::move(o));
    } else {
        const int status = o.status;
        router_.add(method, prefix_ + path,
                    Handler([fn = std::forward<F>(f), status](RequestContext& ctx) {
                        return Response::json(json(fn(ctx)), status);
                    }),
                    std::move(o));
    }
    return *this;
}

}  // namespace quorvel::http
