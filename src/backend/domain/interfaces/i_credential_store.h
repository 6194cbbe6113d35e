#pragma once

#include <optional>
#include <string>

namespace quorvel {

// Secrets kept by the operating system, one text per entry name. Every operation throws with
// the reason when the store cannot be used.
class ICredentialStore {
public:
    virtual ~ICredentialStore() = default;
    virtual void put(const std::string& entry, const std::string& value) = 0;
    virtual std::optional<std::string> get(const std::string& entry) = 0;
    // Removing an entry that is not there is no failure.
    virtual void erase(const std::string& entry) = 0;
};

}  // namespace quorvel
