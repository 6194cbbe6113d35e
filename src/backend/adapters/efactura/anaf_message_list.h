#pragma once

#include <vector>

#include "common/json.h"
#include "domain/models/efactura/message_dto.h"

namespace quorvel {

// ANAF's message-list answer as records, in the list's order. Throws when the answer lacks a key
// or holds a value that is not text, when an entry's details do not name seller and buyer, and
// (as an invalid-value error) when a creation time is not a real YYYYMMDDHHmm minute.
std::vector<MessageDTO> adapt_fetch_messages_response(const json& data);

}  // namespace quorvel
