#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/local_datetime.h"

namespace quorvel {

// ANAF's words for where an upload stands, plus ours for one it refused outright.
namespace upload_state {
inline constexpr const char* REFUSED = "refused";
inline constexpr const char* IN_PROGRESS = "in prelucrare";
inline constexpr const char* OK = "ok";
inline constexpr const char* NOK = "nok";
inline constexpr const char* XML_ERRORS = "XML cu erori nepreluat de sistem";
}  // namespace upload_state

// One attempt to send an invoice that reached ANAF or the cloud.
struct EFacturaUpload {
    std::optional<long long> id;
    long long invoice_id = 0;
    std::optional<std::string> upload_id;  // ANAF's upload index; absent when refused
    std::string environment;               // "prod", "test" or "cloud"
    std::optional<std::string> cert_label; // absent on the cloud path
    LocalDateTime uploaded_at;             // UTC
    std::string state;
    std::optional<std::string> download_id;
    std::vector<std::string> errors;
    std::optional<LocalDateTime> checked_at;  // UTC

    bool in_progress() const { return state == upload_state::IN_PROGRESS; }
    // ANAF turned the invoice down after processing it.
    bool rejected() const { return state == upload_state::NOK || state == upload_state::XML_ERRORS; }
};

}  // namespace quorvel
