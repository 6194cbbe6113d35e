#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace quorvel {

// Any failure of the certificate-authenticated transport.
class HTTPError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// No identity answers to the label, or the identities cannot be listed at all.
class CertificateNotFoundError : public HTTPError {
public:
    using HTTPError::HTTPError;
};

// The token will not hand over the identity's private key: no PIN was given, or it was refused.
class TokenLoginError : public HTTPError {
public:
    using HTTPError::HTTPError;
};

// A request that got no usable answer. Without a status code the exchange itself failed
// (network, timeout, unreadable answer) and may be tried again; so may a server error.
class HTTPRequestError : public HTTPError {
public:
    explicit HTTPRequestError(const std::string& message, std::optional<int> status_code = std::nullopt)
        : HTTPError(message), status_code_(status_code) {}

    const std::optional<int>& status_code() const { return status_code_; }
    bool is_retryable() const { return !status_code_ || (*status_code_ >= 500 && *status_code_ <= 599); }

private:
    std::optional<int> status_code_;
};

}  // namespace quorvel
