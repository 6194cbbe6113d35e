/*
 * Holds the status of one bank account's month: whether its transactions are imported, and the
 * details of the row that supplied them. It has one SlotStatusDTO per document slot, each either
 * filled with its upload's details or empty.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/json.h"

namespace quorvel {

struct SlotStatusDTO {
    std::string document_format;
    std::vector<std::string> roles;
    bool required = false;
    bool is_filled = false;
    std::optional<std::int64_t> document_id;
    std::optional<std::string> filename;
    std::optional<std::string> parser_used;
    std::optional<std::string> uploaded_at;

    json to_dict() const;
};

struct ImportStatusDTO {
    std::string bank_account_iban;
    std::string month_year;
    bool is_imported = false;
    // Kept apart from is_imported: a month can have its transactions imported without every
    // document its archive needs.
    bool is_archive_ready = false;
    std::optional<std::int64_t> import_id;
    std::optional<std::int64_t> transaction_count;
    std::optional<std::string> import_date;
    std::optional<std::string> import_source;
    std::optional<std::string> filename;
    std::optional<std::string> parser_used;
    std::optional<std::int64_t> pdf_document_id;
    std::optional<std::string> pdf_filename;
    std::vector<SlotStatusDTO> slots;

    json to_dict() const;
};

}  // namespace quorvel
