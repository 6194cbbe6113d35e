#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace quorvel::testing {

// A SoftHSM2 token in a temporary directory, with client certificates (and their keys) issued
// by a test CA through an intermediate, the way a qualified certificate sits on a USB token.
// Also issues a server certificate for 127.0.0.1 from a separate server CA.
class SoftHsmToken {
public:
    static constexpr const char* kModule = "/usr/lib/softhsm/libsofthsm2.so";
    // Distinctive, so that a search of the program's output for it means something.
    static constexpr const char* kPin = "Qv-pin-58213";
    static constexpr const char* kSoPin = "Qv-so-pin-30117";
    static constexpr const char* kIntermediateName = "Quorvel Test Intermediate CA";

    struct Options {
        std::vector<std::string> subjects;  // one identity each, e.g. "/CN=Company Key/O=Firma SRL"
        bool store_intermediate = true;     // the intermediate's certificate goes on the token too
    };

    explicit SoftHsmToken(Options options);
    ~SoftHsmToken();
    SoftHsmToken(const SoftHsmToken&) = delete;
    SoftHsmToken& operator=(const SoftHsmToken&) = delete;

    // SOFTHSM2_CONF, the module and (unless left out) the PIN, for the program under test.
    std::map<std::string, std::string> env(bool with_pin = true) const;
    // Points this process's SoftHSM2 at the token.
    void use_in_this_process() const;

    std::filesystem::path client_root_ca() const { return dir_->path() / "root.crt"; }
    std::filesystem::path server_ca() const { return dir_->path() / "server-ca.crt"; }
    std::filesystem::path server_cert() const { return dir_->path() / "server.crt"; }
    std::filesystem::path server_key() const { return dir_->path() / "server.key"; }
    const std::filesystem::path& dir() const { return dir_->path(); }

private:
    void run(const std::vector<std::string>& argv) const;
    void issue(const std::string& name, const std::string& subject, const std::string& issuer,
               const std::string& extensions) const;
    void write_to_token(const std::string& file, const std::string& type, const std::string& id,
                        const std::string& label) const;

    std::unique_ptr<TempDir> dir_;
    std::filesystem::path conf_;
    mutable int serial_ = 1000;
};

}  // namespace quorvel::testing
