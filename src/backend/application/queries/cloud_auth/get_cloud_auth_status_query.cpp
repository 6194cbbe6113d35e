/*
 * Reports whether the user is signed in to the cloud and, when the business has a fiscal code, the
 * cloud's e-Factura connection for it. Without a valid token or stored account state, the default
 * signed-out status is returned. Otherwise the status is signed in even if the ANAF lookup fails;
 * a failed lookup only logs a warning and leaves the ANAF fields at their defaults.
 */
#include "application/queries/cloud_auth/get_cloud_auth_status_query.h"

#include <exception>

#include "common/log.h"
#include "domain/models/business/business.h"
#include "domain/services/text_rules.h"

namespace quorvel {
namespace {

json text_or_null(const std::optional<std::string>& value) { return value ? json(*value) : json(nullptr); }

// The cloud may write a fiscal code as a number; either way it is shown as text.
std::optional<std::string> text_field(const json& data, const char* key) {
    auto it = data.find(key);
    if (it == data.end() || it->is_null()) return std::nullopt;
    // Non-string values come back as their JSON text; for example, the number 12345678 becomes
    // "12345678".
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

json CloudAuthStatusDTO::to_dict() const {
    return {{"is_signed_in", is_signed_in},   {"email", text_or_null(email)},
            {"name", text_or_null(name)},     {"anaf_connected", anaf_connected},
            {"anaf_cif", text_or_null(anaf_cif)}, {"anaf_expires_at", text_or_null(anaf_expires_at)}};
}

CloudAuthStatusDTO GetCloudAuthStatusQueryHandler::handle(const GetCloudAuthStatusQuery&) {
    CloudAuthStatusDTO status;
    const auto token = account_.get_valid_firebase_token();
    const auto state = account_.store().get();
    // Both the token and the state are required; if either is missing, every flag is false and
    // every text field is null.
    if (!token || !state) return status;

    std::string cif;
    // The inner trim lets the prefix be recognised. The outer trim clears the blank left after it,
    // so "RO 12345678" becomes "12345678".
    try {
        // "RO 12345678" is how many people type it.
        cif = trim_blanks(fiscal_code_without_prefix(trim_blanks(business_cui_())));
    } catch (const std::exception&) {
        // A reader that throws counts as having no code, and the ANAF lookup is skipped.
        cif.clear();
    }
    if (!cif.empty()) {
        const CloudAnswer answer = account_.api().anaf_status(*token, cif);
        // Parsing runs with exceptions off, so bad text gives a discarded value that is not an
        // object and ends in the "not a JSON object" warning. Failed answers are not parsed.
        const json data = answer.ok() ? json::parse(answer.text, nullptr, false) : json();
        // Network failure is checked before the HTTP status, so an unreachable service is never
        // reported as an HTTP code.
        if (answer.unreachable) {
            log::warning("Could not fetch ANAF status: " + *answer.unreachable);
        } else if (!answer.ok()) {
            log::warning("Could not fetch ANAF status: HTTP " + std::to_string(answer.status));
        } else if (!data.is_object()) {
            log::warning("Could not fetch ANAF status: the answer is not a JSON object");
        } else {
            auto connected = data.find("connected");
            // Only a real boolean true counts; a missing key, the string "true" or the number 1
            // all leave it false.
            status.anaf_connected = connected != data.end() && connected->is_boolean() && connected->get<bool>();
            status.anaf_cif = text_field(data, "cif");
            status.anaf_expires_at = text_field(data, "expires_at");
        }
    }
    // This is set after the lookup whatever its outcome.
    status.is_signed_in = true;
    status.email = state->email;
    status.name = state->name;
    return status;
}

}  // namespace quorvel
