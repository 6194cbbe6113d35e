#pragma once

#include <optional>
#include <string>

namespace quorvel {

// One answer of the cloud service: its status and text, or why no answer came.
struct CloudAnswer {
    std::optional<std::string> unreachable;  // set when the request got no answer at all
    long status = 0;
    std::string text;

    bool ok() const { return !unreachable && status == 200; }
};

// The account calls of the cloud service, each made with the user's ID token.
class ICloudAccountApi {
public:
    virtual ~ICloudAccountApi() = default;
    virtual CloudAnswer validate_token(const std::string& id_token) = 0;
    virtual CloudAnswer anaf_status(const std::string& id_token, const std::string& cif) = 0;
    virtual CloudAnswer anaf_start(const std::string& id_token, const std::string& cif) = 0;
};

}  // namespace quorvel
