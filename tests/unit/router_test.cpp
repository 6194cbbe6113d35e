/*
 * Checks how Router picks a route for a method and path. A fixed segment beats a parameter route
 * registered before it, and a {name:path} parameter takes in slashes. A path that exists only
 * under other methods yields MethodNotAllowed, with the allowed methods listed. Every test matches
 * against the same seven routes built by sample_router.
 */
#include <gtest/gtest.h>

#include "api/rest/framework/router.h"

using namespace quorvel::http;

namespace {

Router sample_router() {
    Router r;
    // Every route shares one handler that is never run; only the match outcome, the matched
    // pattern and the captured parameters are checked.
    auto ok = [](RequestContext&) { return Response::no_content(); };
    // Registered parameter-first on purpose: the fixed segment must still win.
    r.add("GET", "/api/clients/{client_id:int}", ok, {});
    r.add("GET", "/api/clients/search", ok, {});
    r.add("GET", "/api/clients", ok, {});
    r.add("POST", "/api/clients", ok, {});
    r.add("GET", "/api/bank-accounts/default", ok, {});
    // A path-typed parameter ends this pattern; the next route puts a fixed suffix after the same
    // parameter, which RestParameterTakesSlashes relies on.
    r.add("GET", "/api/bank-accounts/{iban:path}", ok, {});
    r.add("POST", "/api/bank-accounts/{iban:path}/set-default", ok, {});
    return r;
}

}  // namespace

TEST(Router, MatchesByMethodAndMostSpecificPath) {
    const Router r = sample_router();
    struct Case {
        const char* method;
        const char* path;
        Router::Outcome outcome;
        const char* pattern;
    };
    // Expected: a trailing slash still finds /api/clients, HEAD is served by the GET route, and a
    // known path under an unregistered method gives MethodNotAllowed. A longer name or an extra
    // segment gives NotFound. The int type does not stop "abc" from reaching the parameter route,
    // so the router itself does not refuse non-digits.
    const Case cases[] = {
        {"GET", "/api/clients/search", Router::Outcome::Found, "/api/clients/search"},
        {"GET", "/api/clients/42", Router::Outcome::Found, "/api/clients/{client_id:int}"},
        {"GET", "/api/clients/abc", Router::Outcome::Found, "/api/clients/{client_id:int}"},
        {"GET", "/api/clients/", Router::Outcome::Found, "/api/clients"},
        {"HEAD", "/api/clients", Router::Outcome::Found, "/api/clients"},
        {"DELETE", "/api/clients", Router::Outcome::MethodNotAllowed, nullptr},
        {"GET", "/api/clientsx", Router::Outcome::NotFound, nullptr},
        {"GET", "/api/clients/1/2", Router::Outcome::NotFound, nullptr},
        {"GET", "/api/bank-accounts/default", Router::Outcome::Found, "/api/bank-accounts/default"},
        {"GET", "/api/bank-accounts/RO49 AAAA/x", Router::Outcome::Found, "/api/bank-accounts/{iban:path}"},
    };
    for (const auto& c : cases) {
        RouteMatch m;
        EXPECT_EQ(r.match(c.method, c.path, m), c.outcome) << c.method << " " << c.path;
        // Patterns are compared only for rows that expect one; the NotFound and MethodNotAllowed
        // rows carry nullptr.
        if (c.pattern != nullptr && m.route != nullptr) {
            EXPECT_EQ(m.route->pattern, c.pattern) << c.path;
        }
    }
}

TEST(Router, RestParameterTakesSlashes) {
    const Router r = sample_router();
    RouteMatch m;
    ASSERT_EQ(r.match("GET", "/api/bank-accounts/a/b/c", m), Router::Outcome::Found);
    EXPECT_EQ(m.params.at("iban"), "a/b/c");
    RouteMatch with_suffix;
    ASSERT_EQ(r.match("POST", "/api/bank-accounts/RO49 X/y/set-default", with_suffix), Router::Outcome::Found);
    EXPECT_EQ(with_suffix.params.at("iban"), "RO49 X/y");
    RouteMatch nothing_before_suffix;
    // With nothing before the suffix the POST route cannot match. GET {iban:path} takes
    // "set-default" as the IBAN, so the path is known and only the method is wrong.
    EXPECT_EQ(r.match("POST", "/api/bank-accounts/set-default", nothing_before_suffix),
              Router::Outcome::MethodNotAllowed);
}

TEST(Router, ListsAllowedMethodsForKnownPath) {
    const Router r = sample_router();
    RouteMatch m;
    std::vector<std::string> allowed;
    ASSERT_EQ(r.match("PUT", "/api/clients", m, &allowed), Router::Outcome::MethodNotAllowed);
    // Only GET and POST are listed, even though HEAD is also accepted for this path.
    EXPECT_EQ(allowed, (std::vector<std::string>{"GET", "POST"}));
}
