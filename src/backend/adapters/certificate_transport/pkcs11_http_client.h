#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "adapters/certificate_transport/openssl_handles.h"
#include "domain/interfaces/i_authenticated_http_client.h"
#include "domain/interfaces/i_certificate_identity.h"

namespace quorvel {

// HTTPS over libcurl presenting one token identity: its certificate with the intermediates the
// token holds, and signatures made by the token. The server is checked against the system's
// trust store plus the extra CA file when there is one.
class Pkcs11HttpClient : public IAuthenticatedHTTPClient {
public:
    struct Options {
        std::optional<std::filesystem::path> ca_file;
    };

    // The extra CA file from the process settings.
    explicit Pkcs11HttpClient(std::shared_ptr<ICertificateIdentity> identity);
    // Logs in to the token when its key needs it: throws TokenLoginError, or
    // CertificateNotFoundError when the identity's certificate or key cannot be had.
    Pkcs11HttpClient(std::shared_ptr<ICertificateIdentity> identity, Options options);
    ~Pkcs11HttpClient() override;

protected:
    HTTPResponse perform(const std::string& url, const std::string& method, const HTTPHeaders& headers,
                         const std::optional<std::string>& data, std::chrono::milliseconds timeout) override;

private:
    std::shared_ptr<ICertificateIdentity> identity_;  // keeps the token's module loaded
    Options options_;
    pkcs11::EvpPkeyPtr key_;  // declared after the identity: released before the module goes
};

}  // namespace quorvel
