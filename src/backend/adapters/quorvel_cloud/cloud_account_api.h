#pragma once

#include "adapters/quorvel_cloud/quorvel_cloud_client.h"
#include "domain/interfaces/i_cloud_account_api.h"

namespace quorvel {

// The cloud's account calls: token check, and the state and start of its ANAF authorisation.
class CloudAccountApi : public ICloudAccountApi {
public:
    CloudAccountApi() = default;
    explicit CloudAccountApi(cloud::QuorvelCloudClient cloud) : cloud_(std::move(cloud)) {}

    CloudAnswer validate_token(const std::string& id_token) override;
    CloudAnswer anaf_status(const std::string& id_token, const std::string& cif) override;
    CloudAnswer anaf_start(const std::string& id_token, const std::string& cif) override;

private:
    CloudAnswer answer(const cloud::CloudCall& call) const;

    cloud::QuorvelCloudClient cloud_;
};

}  // namespace quorvel
