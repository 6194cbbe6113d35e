#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

// What invoicing reads of a client: its name, its currency and its payment term.
struct Client {
    int64_t id = 0;
    std::string name;
    std::string currency = "RON";
    int payment_due_days = 30;
};

}  // namespace quorvel
