/*
 * Flattens a Document for responses. A missing id becomes 0 and the category becomes its string
 * value. The hash is kept on the DTO but left out of to_response().
 */
#pragma once

#include "common/json.h"
#include "domain/models/document/document.h"

namespace quorvel {

struct DocumentDTO {
    long long id = 0;
    std::string category, entity_id, filename, file_type;
    long long file_size = 0;
    std::string mime_type, created_at, updated_at;
    std::optional<std::string> file_hash;

    static DocumentDTO from_document(const Document& d) {
        // The values are matched to the fields by position, so the field declarations must stay in
        // this order; moving one would silently swap values between fields of the same type.
        return DocumentDTO{d.id.value_or(0), std::string(document_category_value(d.category)),
                           d.entity_id, d.filename, d.file_type, d.file_size, d.mime_type, d.created_at,
                           d.updated_at, d.file_hash};
    }

    // The DocumentResponse shape: everything but the hash.
    json to_response() const {
        return {{"id", id},
                {"category", category},
                {"entity_id", entity_id},
                {"filename", filename},
                {"file_type", file_type},
                {"file_size", file_size},
                {"mime_type", mime_type},
                {"created_at", created_at},
                {"updated_at", updated_at}};
    }
};

}  // namespace quorvel
