#pragma once

#include "adapters/quorvel_cloud/quorvel_cloud_client.h"
#include "domain/interfaces/i_known_business_api_client.h"

namespace quorvel {

// The company register as QuorvelCloud serves it on its public /business endpoints. Failures are
// logged and answered as "not known"; nothing is raised.
class CloudBusinessApiClient : public IKnownBusinessApiClient {
public:
    CloudBusinessApiClient() = default;
    explicit CloudBusinessApiClient(cloud::QuorvelCloudClient cloud) : cloud_(std::move(cloud)) {}

    std::optional<KnownBusiness> get_by_cui(const std::string& cui) override;
    std::optional<std::string> get_full_by_cui(const std::string& cui) override;
    std::map<std::string, KnownBusiness> get_by_cuis_batch(const std::set<std::string>& codes) override;

private:
    cloud::QuorvelCloudClient cloud_;
};

}  // namespace quorvel
