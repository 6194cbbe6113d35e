#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "domain/models/certificates/http_errors.h"
#include "domain/models/certificates/http_response.h"

namespace quorvel {

// HTTPS requests made in the name of one client identity.
class IAuthenticatedHTTPClient {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{30'000};

    virtual ~IAuthenticatedHTTPClient() = default;

    // Any status the server answers is a response; HTTPRequestError when no answer came.
    HTTPResponse request(const std::string& url, const std::string& method = "GET",
                         const HTTPHeaders& headers = {}, const std::optional<std::string>& data = std::nullopt,
                         std::chrono::milliseconds timeout = kDefaultTimeout) {
        return perform(url, method, headers, data, timeout);
    }
    HTTPResponse get(const std::string& url, const HTTPHeaders& headers = {}) { return request(url, "GET", headers); }
    HTTPResponse post(const std::string& url, const HTTPHeaders& headers = {},
                      const std::optional<std::string>& data = std::nullopt) {
        return request(url, "POST", headers, data);
    }

protected:
    // The body, when given, is sent as it is: text or bytes alike.
    virtual HTTPResponse perform(const std::string& url, const std::string& method, const HTTPHeaders& headers,
                                 const std::optional<std::string>& data, std::chrono::milliseconds timeout) = 0;
};

}  // namespace quorvel
