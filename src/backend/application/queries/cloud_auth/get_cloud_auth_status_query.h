#pragma once

#include <functional>
#include <optional>
#include <string>

#include "application/commands/cloud_auth/cloud_account.h"
#include "common/json.h"

namespace quorvel {

struct CloudAuthStatusDTO {
    bool is_signed_in = false;
    std::optional<std::string> email;
    std::optional<std::string> name;
    bool anaf_connected = false;
    std::optional<std::string> anaf_cif;
    std::optional<std::string> anaf_expires_at;

    json to_dict() const;
};

struct GetCloudAuthStatusQuery {};

// Whether the user is signed in and whether the cloud may reach e-Factura for this business.
// The business's fiscal code comes from the given reader; a reader that throws means no code.
class GetCloudAuthStatusQueryHandler {
public:
    using CuiReader = std::function<std::string()>;

    GetCloudAuthStatusQueryHandler(CloudAccount& account, CuiReader business_cui)
        : account_(account), business_cui_(std::move(business_cui)) {}

    CloudAuthStatusDTO handle(const GetCloudAuthStatusQuery& query);

private:
    CloudAccount& account_;
    CuiReader business_cui_;
};

}  // namespace quorvel
