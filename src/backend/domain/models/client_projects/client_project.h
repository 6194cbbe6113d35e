#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorvel {

// A named work stream of one client; may carry its own hourly rate.
struct ClientProject {
    std::optional<int64_t> id;
    int64_t client_id = 0;
    std::string name;
    std::optional<std::string> description;
    bool is_active = true;
    std::optional<double> hourly_rate_override;

    static ClientProject create(int64_t client_id, const std::string& name,
                                const std::optional<std::string>& description = std::nullopt, bool is_active = true,
                                std::optional<double> hourly_rate_override = std::nullopt);

    // A name or description left absent keeps the old one; the override always replaces.
    void update(const std::optional<std::string>& name, const std::optional<std::string>& description,
                std::optional<double> hourly_rate_override);
    void activate() { is_active = true; }
    void deactivate() { is_active = false; }
};

}  // namespace quorvel
