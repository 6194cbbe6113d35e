/*
 * Builds client projects and applies edits to them, trimming names and descriptions and refusing a
 * blank name or a negative rate override. update checks every input before changing any field, so
 * a refused edit leaves the project as it was.
 */
#include "domain/models/client_projects/client_project.h"

#include "application/errors/errors.h"
#include "domain/services/text_rules.h"

namespace quorvel {
namespace {

void check_override(std::optional<double> rate) {
    // Zero is allowed as an override; only negative values are refused.
    if (rate && *rate < 0) throw InvalidValueError("Hourly rate override must be non-negative");
}

std::optional<std::string> trimmed_or_absent(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string t = trim_blanks(*text);
    // A description of only blanks is stored as absent.
    if (t.empty()) return std::nullopt;
    return t;
}

}  // namespace

ClientProject ClientProject::create(int64_t client_id, const std::string& name,
                                    const std::optional<std::string>& description, bool is_active,
                                    std::optional<double> hourly_rate_override) {
    const std::string trimmed = trim_blanks(name);
    if (trimmed.empty()) throw InvalidValueError("Project name is required");
    check_override(hourly_rate_override);
    ClientProject p;
    p.client_id = client_id;
    p.name = trimmed;
    p.description = trimmed_or_absent(description);
    p.is_active = is_active;
    p.hourly_rate_override = hourly_rate_override;
    return p;
}

void ClientProject::update(const std::optional<std::string>& new_name,
                           const std::optional<std::string>& new_description,
                           std::optional<double> new_override) {
    std::optional<std::string> trimmed;
    if (new_name) {
        trimmed = trim_blanks(*new_name);
        if (trimmed->empty()) throw InvalidValueError("Project name cannot be empty");
    }
    check_override(new_override);
    if (trimmed) name = *trimmed;
    // A blank description clears the field rather than keeping the old one.
    if (new_description) description = trimmed_or_absent(new_description);
    // Passing no override removes an existing one.
    hourly_rate_override = new_override;
}

}  // namespace quorvel
