#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace quorvel {

// Lowercase hexadecimal SHA-256 of the bytes (64 characters).
std::string sha256_hex(std::string_view bytes);

// The digest of the pieces taken one after the other, as 64 hexadecimal characters written to
// out (no terminating zero). Nothing is allocated: meant for many short texts.
void sha256_hex_into(std::initializer_list<std::string_view> pieces, char* out);

// The same digest over bytes that arrive in pieces.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(std::string_view bytes);
    // Lowercase hexadecimal; the object is spent afterwards.
    std::string hex();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace quorvel
