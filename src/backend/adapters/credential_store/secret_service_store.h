#pragma once

#include "domain/interfaces/i_credential_store.h"

namespace quorvel {

// The desktop's Secret Service (through libsecret): each entry is kept under the attributes
// service = "quorvel" and account = the entry's name. Without a Secret Service every operation
// throws; there is no plain-file fallback.
class SecretServiceStore : public ICredentialStore {
public:
    static constexpr const char* kService = "quorvel";

    void put(const std::string& entry, const std::string& value) override;
    std::optional<std::string> get(const std::string& entry) override;
    void erase(const std::string& entry) override;
};

}  // namespace quorvel
