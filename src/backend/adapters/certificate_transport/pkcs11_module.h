#pragma once

#include <libp11.h>

#include <memory>
#include <mutex>
#include <string>

namespace quorvel::pkcs11 {

// A loaded PKCS#11 module with its slots, shared by everything that uses it in this process.
// Two loads of one module would share the module's own state, and the first to unload would
// finalise it under the other; so there is one per module path while anything holds it.
// The slots are listed once per load: a token inserted later shows at the next load.
class Module {
public:
    // Throws std::runtime_error with the reason when the module cannot be loaded or listed.
    static std::shared_ptr<Module> open(const std::string& path);

    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    const std::string& path() const { return path_; }
    // The slots holding a token, in the module's order.
    PKCS11_SLOT* slots() const { return slots_; }
    unsigned int slot_count() const { return slot_count_; }

    // libp11 keeps per-token object lists that are not for concurrent use.
    std::mutex& mutex() { return mutex_; }

private:
    explicit Module(std::string path);

    std::string path_;
    PKCS11_CTX* ctx_ = nullptr;
    PKCS11_SLOT* slots_ = nullptr;
    unsigned int slot_count_ = 0;
    std::mutex mutex_;
};

}  // namespace quorvel::pkcs11
