/*
 * Reads the program's configuration from environment variables into one Settings value. The value
 * is built on the first call to settings() and kept, so later changes to the environment are not
 * seen. A variable that is unset or empty keeps its default. URLs lose their trailing slashes,
 * paths are made absolute and normalised, and numbers that do not parse fall back to the default.
 */
#include "config/settings.h"

#include <cstdlib>
#include <stdexcept>

namespace quorvel {
namespace {

std::string env_or(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return (value != nullptr && *value != '\0') ? std::string(value) : std::string(fallback);
}

std::string without_trailing_slash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

std::optional<std::filesystem::path> env_path(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    // A relative value is resolved against the working directory at the time of reading, so a/../b
    // becomes the working directory followed by b.
    return std::filesystem::absolute(value).lexically_normal();
}

// A whole positive number of bytes; anything else keeps the default.
std::uint64_t env_bytes(const char* name, std::uint64_t fallback) {
    const std::string text = env_or(name, "");
    // Only digits are accepted: -5, 10MB and values with spaces keep the default.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return fallback;
    try {
        // A number too large for unsigned long long makes stoull throw, which keeps the default; 0
        // keeps it too.
        const unsigned long long value = std::stoull(text);
        return value > 0 ? value : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

// p11-kit's proxy module, where Debian installs it for this architecture.
const char* default_pkcs11_module() {
#if defined(__x86_64__)
    return "/usr/lib/x86_64-linux-gnu/p11-kit-proxy.so";
#elif defined(__aarch64__)
    return "/usr/lib/aarch64-linux-gnu/p11-kit-proxy.so";
#else
    // Other architectures get a bare file name with no folder.
    return "p11-kit-proxy.so";
#endif
}

// A finite, non-negative factor; anything else keeps the default.
double env_scale(const char* name, double fallback) {
    const std::string text = env_or(name, "");
    if (text.empty()) return fallback;
    try {
        size_t used = 0;
        const double value = std::stod(text, &used);
        // The whole text must be the number, so 1.5x keeps the default. NaN fails every comparison
        // and infinity is not below 1e6, so both keep the default too.
        return used == text.size() && value >= 0 && value < 1e6 ? value : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

}  // namespace

Settings Settings::from_environment() {
    Settings s;
    s.base_dir_override = env_path("QUORVEL_BASE_DIR");
    s.resource_dir_override = env_path("QUORVEL_RESOURCE_DIR");
    s.anaf_base_url = without_trailing_slash(env_or("QUORVEL_ANAF_BASE_URL", "https://api.anaf.ro"));
    s.anaf_environment = env_or("QUORVEL_ANAF_ENVIRONMENT", "prod");
    s.cloud_api_url = without_trailing_slash(env_or("QUORVEL_CLOUD_API_URL", "https://api.quorvel.ro"));
    s.cloud_web_url = without_trailing_slash(env_or("QUORVEL_CLOUD_WEB_URL", "https://app.quorvel.ro"));
    s.firebase_token_url =
        env_or("QUORVEL_FIREBASE_TOKEN_URL", "https://securetoken.googleapis.com/v1/token");
    s.firebase_api_key = env_or("QUORVEL_FIREBASE_API_KEY", "");
    s.exchange_rates_url =
        env_or("QUORVEL_EXCHANGE_RATES_URL", "https://www.bnr.ro/");
    s.pkcs11_module = env_or("QUORVEL_PKCS11_MODULE", default_pkcs11_module());
    // The PIN is only set when the variable has text; otherwise the field keeps its default.
    if (const std::string pin = env_or("QUORVEL_PKCS11_PIN", ""); !pin.empty()) s.pkcs11_pin = pin;
    s.ca_file = env_path("QUORVEL_CA_FILE");
    s.retry_scale = env_scale("QUORVEL_RETRY_SCALE", 1.0);
    s.signed_file_ttl_seconds = env_scale("QUORVEL_SIGNED_FILE_TTL", 30.0);
    s.max_upload_bytes = env_bytes("QUORVEL_MAX_UPLOAD_BYTES", kDefaultMaxUploadBytes);
    // Only the exact value 1 turns this on; true or yes do not.
    s.dev_mode_env = env_or("DEV_MODE", "") == "1";
    return s;
}

const Settings& settings() {
    // The value is built once. Concurrent first calls wait for that one initialisation, by the
    // rules for function-local statics.
    static const Settings instance = Settings::from_environment();
    return instance;
}

}  // namespace quorvel
