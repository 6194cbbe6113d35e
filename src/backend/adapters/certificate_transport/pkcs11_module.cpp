/*
 * Loads a PKCS#11 module through libp11 and lists its slots, with a process-wide registry of weak
 * references that keeps at most one live Module per path.
 */
#include "adapters/certificate_transport/pkcs11_module.h"

#include <condition_variable>
#include <map>
#include <stdexcept>

namespace quorvel::pkcs11 {

Module::Module(std::string path) : path_(std::move(path)) {
    ctx_ = PKCS11_CTX_new();
    if (ctx_ == nullptr) throw std::runtime_error("cannot start the PKCS#11 library");
    // Each failure undoes only the steps that succeeded before it, since the destructor never runs
    // for a constructor that throws.
    if (PKCS11_CTX_load(ctx_, path_.c_str()) != 0) {
        PKCS11_CTX_free(ctx_);
        throw std::runtime_error("cannot load PKCS#11 module " + path_);
    }
    if (PKCS11_enumerate_slots(ctx_, &slots_, &slot_count_) != 0) {
        PKCS11_CTX_unload(ctx_);
        PKCS11_CTX_free(ctx_);
        throw std::runtime_error("cannot list the slots of PKCS#11 module " + path_);
    }
}

Module::~Module() {
    PKCS11_release_all_slots(ctx_, slots_, slot_count_);
    PKCS11_CTX_unload(ctx_);
    PKCS11_CTX_free(ctx_);
}

std::shared_ptr<Module> Module::open(const std::string& path) {
    static std::mutex registry_mutex;
    static std::condition_variable unloaded;
    static std::map<std::string, std::weak_ptr<Module>> registry;

    std::unique_lock lock(registry_mutex);
    // A module whose last holder just let go is finalised before it is loaded again: a load
    // racing the unload would be finalised under its new holder.
    for (auto it = registry.find(path); it != registry.end(); it = registry.find(path)) {
        if (auto live = it->second.lock()) return live;
        unloaded.wait(lock);
    }
    // The deleter erases the entry and destroys the module while holding the registry lock, then
    // wakes waiters, so a waiting open loads anew only after the old load is finalised; if the
    // constructor throws, the registry is left untouched.
    std::shared_ptr<Module> module(new Module(path), [](Module* m) {
        std::lock_guard unload_lock(registry_mutex);
        registry.erase(m->path());
        delete m;
        unloaded.notify_all();
    });
    registry[path] = module;
    return module;
}

}  // namespace quorvel::pkcs11
