#pragma once

#include "adapters/quorvel_cloud/quorvel_cloud_client.h"
#include "domain/interfaces/i_efactura.h"

namespace quorvel {

// The e-Factura inbox through the cloud, which holds the user's ANAF authorisation; the user is
// known by the Firebase ID token. No call is retried.
class CloudEFacturaAPIClient : public IEFactura {
public:
    CloudEFacturaAPIClient(std::string firebase_token, std::string cif,
                           cloud::QuorvelCloudClient cloud = cloud::QuorvelCloudClient());

    std::vector<MessageDTO> fetch_messages(int days = 40) override;
    std::optional<std::string> download_message(const std::string& download_id) override;
    UploadAnswer upload_invoice(const std::string& xml) override;
    UploadStatusAnswer get_upload_status(const std::string& upload_index) override;
    std::string environment() const override { return "cloud"; }

private:
    std::string firebase_token_;
    std::string cif_;
    cloud::QuorvelCloudClient cloud_;
};

}  // namespace quorvel
