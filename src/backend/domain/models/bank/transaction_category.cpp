/*
 * Builds a new TransactionCategory, checking its name before the other fields are set.
 */
#include "domain/models/bank/transaction_category.h"

#include "application/errors/errors.h"
#include "domain/services/text_rules.h"

namespace quorvel {

TransactionCategory TransactionCategory::create(const std::string& name, std::string color,
                                                std::string description, std::optional<int64_t> parent_id) {
    TransactionCategory c;
    c.name = trim_blanks(name);
    // Trimming comes first, so a name of only blanks is refused as empty.
    if (c.name.empty()) throw InvalidValueError("Category name cannot be empty");
    // The limit applies to the trimmed name, measured with utf8_length rather than its byte size.
    if (utf8_length(c.name) > kMaxNameLength)
        throw InvalidValueError("Category name cannot exceed 100 characters");
    c.color = std::move(color);
    c.description = std::move(description);
    c.parent_id = parent_id;
    return c;
}

}  // namespace quorvel
