#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quorvel {

// Process settings, read once from the environment at start-up. There is no configuration file.
//
//   QUORVEL_BASE_DIR            base directory for all data (default: by run mode, see StorageConfig)
//   QUORVEL_RESOURCE_DIR        read-only resources (default: found from the executable's location)
//   QUORVEL_ANAF_BASE_URL       ANAF e-Factura web-service host        (default https://api.anaf.ro)
//   QUORVEL_ANAF_ENVIRONMENT    "prod" (default) or "test": which of ANAF's e-Factura systems is called
//   QUORVEL_CLOUD_API_URL       QuorvelCloud API host, no trailing "/" (default https://api.quorvel.ro)
//   QUORVEL_CLOUD_WEB_URL       QuorvelCloud web site with the login   (default https://app.quorvel.ro)
//   QUORVEL_FIREBASE_TOKEN_URL  Firebase secure-token endpoint         (default https://securetoken.googleapis.com/v1/token)
//   QUORVEL_FIREBASE_API_KEY    Firebase project's web API key         (default empty: cloud sign-in refresh disabled)
//   QUORVEL_EXCHANGE_RATES_URL  public page with the day's BNR rates, whole URL (default https://www.bnr.ro/)
//   QUORVEL_PKCS11_MODULE       PKCS#11 module holding the e-Factura client certificates (default p11-kit's
//                               proxy, /usr/lib/<multiarch>/p11-kit-proxy.so: every token p11-kit knows)
//   QUORVEL_PKCS11_PIN          user PIN of the token, for its private key (default none; never printed)
//   QUORVEL_CA_FILE             extra CA bundle (PEM) trusted beside the system store for e-Factura calls
//   QUORVEL_RETRY_SCALE         multiplies every retry wait of the e-Factura client (default 1.0; tests
//                               make it small)
//   QUORVEL_MAX_UPLOAD_BYTES    largest request body accepted, in bytes (default 536870912, 512 MiB)
//   QUORVEL_SIGNED_FILE_TTL     seconds a signed PDF stays after its download starts (default 30;
//                               tests make it small)
//   DEV_MODE=1                  home page redirects to the front end's development server
struct Settings {
    static constexpr std::uint64_t kDefaultMaxUploadBytes = std::uint64_t{512} << 20;

    std::optional<std::filesystem::path> base_dir_override;
    std::optional<std::filesystem::path> resource_dir_override;
    std::string anaf_base_url;
    std::string anaf_environment;  // as given; the e-Factura client refuses anything but prod and test
    std::string cloud_api_url;
    std::string cloud_web_url;
    std::string firebase_token_url;
    std::string firebase_api_key;
    std::string exchange_rates_url;
    std::string pkcs11_module;
    std::optional<std::string> pkcs11_pin;
    std::optional<std::filesystem::path> ca_file;
    double retry_scale = 1.0;
    std::uint64_t max_upload_bytes = kDefaultMaxUploadBytes;
    bool dev_mode_env = false;
    double signed_file_ttl_seconds = 30.0;

    static Settings from_environment();
};

// The settings of this process; built on first use.
const Settings& settings();

}  // namespace quorvel
