/*
 * Builds a throwaway SoftHSM2 token for tests using softhsm2-util, openssl and pkcs11-tool, each
 * started through run, which throws with the tool's log on any failure. The constructor writes a
 * config, points this process at it and creates the token. It then issues a root CA, an
 * intermediate signed by it, and one client key and certificate per subject signed by the
 * intermediate, writing keys and certificates onto the token. A second self-signed CA signs a
 * loopback server certificate that stays on disk. Every file lives in the TempDir held by dir_, so
 * all of it goes when the object does.
 */
#include "support/softhsm_token.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "support/files.h"

// The spawned tools inherit this environment, including the SOFTHSM2_CONF set by
// use_in_this_process.
extern char** environ;

namespace quorvel::testing {
namespace {

void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

const char* kCaExtensions = "basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign\n";
const char* kClientExtensions =
    "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=clientAuth\n";
const char* kServerExtensions =
    "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\n"
    "extendedKeyUsage=serverAuth\nsubjectAltName=IP:127.0.0.1,DNS:localhost\n";

}  // namespace

SoftHsmToken::SoftHsmToken(Options options) : dir_(std::make_unique<TempDir>()) {
    const auto& d = dir_->path();
    // SoftHSM2 keeps its token files under this directory, which the config written next names.
    std::filesystem::create_directories(d / "tokens");
    conf_ = d / "softhsm2.conf";
    write_text(conf_, "directories.tokendir = " + (d / "tokens").string() +
                          "\nobjectstore.backend = file\nlog.level = ERROR\n");
    // This must come before the first tool runs: run hands environ to each child, so softhsm2-util
    // and pkcs11-tool find this token's config only once it is set.
    use_in_this_process();
    run({"softhsm2-util", "--init-token", "--free", "--label", "quorvel-test", "--so-pin", kSoPin, "--pin", kPin});

    run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", (d / "root.key").string(), "-out",
         (d / "root.crt").string(), "-subj", "/CN=Quorvel Test Root CA", "-days", "3650", "-addext",
         "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
    issue("intermediate", std::string("/CN=") + kIntermediateName, "root", kCaExtensions);
    // Id c0 keeps the intermediate apart from the client ids, which start at 01.
    if (options.store_intermediate) write_to_token("intermediate.der", "cert", "c0", "intermediate");
    for (size_t i = 0; i < options.subjects.size(); ++i) {
        const std::string name = "client" + std::to_string(i);
        // Key and certificate share this id so the token pairs them: subjects[0] becomes client0
        // with id 01, and subjects[1] becomes client1 with id 02.
        const std::string id = "0" + std::to_string(i + 1);
        issue(name, options.subjects[i], "intermediate", kClientExtensions);
        write_to_token(name + ".key", "privkey", id, name);
        write_to_token(name + ".der", "cert", id, name);
    }

    run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", (d / "server-ca.key").string(),
         "-out", (d / "server-ca.crt").string(), "-subj", "/CN=Quorvel Test Server CA", "-days", "3650", "-addext",
         "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
    // The server chain is never written to the token; callers reach it through the file paths the
    // header exposes.
    issue("server", "/CN=127.0.0.1", "server-ca", kServerExtensions);
}

SoftHsmToken::~SoftHsmToken() = default;

std::map<std::string, std::string> SoftHsmToken::env(bool with_pin) const {
    std::map<std::string, std::string> out{{"SOFTHSM2_CONF", conf_.string()}, {"QUORVEL_PKCS11_MODULE", kModule}};
    // With with_pin false the map carries only the config and module.
    if (with_pin) out["QUORVEL_PKCS11_PIN"] = kPin;
    return out;
}

void SoftHsmToken::use_in_this_process() const { ::setenv("SOFTHSM2_CONF", conf_.c_str(), 1); }

// A key and a certificate signed by `issuer`; the certificate also in DER, as tokens take it.
void SoftHsmToken::issue(const std::string& name, const std::string& subject, const std::string& issuer,
                         const std::string& extensions) const {
    const auto& d = dir_->path();
    write_text(d / (name + ".ext"), extensions);
    run({"openssl", "req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", (d / (name + ".key")).string(),
         "-out", (d / (name + ".csr")).string(), "-subj", subject});
    // serial_ is pre-incremented, so the first certificate issued, the intermediate, gets serial
    // 1001, and each later one gets the next number. serial_ is mutable because issue is const.
    run({"openssl", "x509", "-req", "-in", (d / (name + ".csr")).string(), "-CA", (d / (issuer + ".crt")).string(),
         "-CAkey", (d / (issuer + ".key")).string(), "-set_serial", std::to_string(++serial_), "-days", "365",
         "-extfile", (d / (name + ".ext")).string(), "-out", (d / (name + ".crt")).string()});
    // The PEM certificate stays beside this DER copy, which write_to_token reads.
    run({"openssl", "x509", "-in", (d / (name + ".crt")).string(), "-outform", "DER", "-out",
         (d / (name + ".der")).string()});
}

void SoftHsmToken::write_to_token(const std::string& file, const std::string& type, const std::string& id,
                                  const std::string& label) const {
    // Finds the token by the label given at init and logs in with the user PIN before writing.
    run({"pkcs11-tool", "--module", kModule, "--token-label", "quorvel-test", "--login", "--pin", kPin,
         "--write-object", (dir_->path() / file).string(), "--type", type, "--id", id, "--label", label});
}

// Runs a tool with its output in a log file; a failure throws with that output.
void SoftHsmToken::run(const std::vector<std::string>& argv) const {
    const std::filesystem::path log = dir_->path() / "tool.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC empties the log for each run, so a thrown message holds only the failing tool's
    // output.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // stderr goes to the same log, so the tools' error messages land there too.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH for the tool name; a nonzero result means the child never
    // started.
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + argv[0] + " (is it installed?)");
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A tool killed by a signal counts as failed. The message uses argv[1], and every argv passed
    // here has at least two entries.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " " + argv[1] + " failed:\n" + read_file(log));
}

}  // namespace quorvel::testing
