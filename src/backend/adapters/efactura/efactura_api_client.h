#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "domain/interfaces/i_authenticated_http_client.h"
#include "domain/interfaces/i_efactura.h"

namespace quorvel {

// ANAF's e-Factura REST service called directly, in the name of the user's client certificate.
// The list is tried up to five times (waits 1, 2, 4, 8 s), a download up to three (1, 2 s); every
// wait is multiplied by the retry scale.
class EFacturaAPIClient : public IEFactura {
public:
    using Sleep = std::function<void(std::chrono::milliseconds)>;

    // Base URL, retry scale and sleeping from the settings and the real clock.
    EFacturaAPIClient(std::shared_ptr<IAuthenticatedHTTPClient> http, std::string cif,
                      std::string environment = "test");
    EFacturaAPIClient(std::shared_ptr<IAuthenticatedHTTPClient> http, std::string cif, std::string environment,
                      std::string anaf_base_url, double retry_scale, Sleep sleep);

    std::vector<MessageDTO> fetch_messages(int days = 40) override;
    std::optional<std::string> download_message(const std::string& download_id) override;
    UploadAnswer upload_invoice(const std::string& xml) override;
    UploadStatusAnswer get_upload_status(const std::string& upload_index) override;
    std::string environment() const override { return environment_; }

    const std::string& base_url() const { return base_url_; }

private:
    std::vector<MessageDTO> fetch_once(int days);
    void wait(std::chrono::milliseconds nominal) const;

    std::shared_ptr<IAuthenticatedHTTPClient> http_;
    std::string cif_;
    std::string environment_;
    std::string base_url_;
    double retry_scale_;
    Sleep sleep_;
};

}  // namespace quorvel
