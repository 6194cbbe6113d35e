#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quorvel {

enum class DocumentCategory {
    INVOICE,
    EFACTURA,
    STATEMENT,
    CONTRACT,
    TIMESHEET,
    TRANSACTION_ATTACHMENT,
    INVOICE_ATTACHMENT,
    CLIENT,
    NONE,
};

std::string_view document_category_value(DocumentCategory category);
std::optional<DocumentCategory> document_category_from_value(std::string_view value);
// The value with its first letter upper-cased and the rest lower-cased, as messages name it:
// "Statement", "Invoice_attachment".
std::string document_category_title(DocumentCategory category);

// Free-form caller data kept beside a document; nothing reads it back for decisions.
using MetadataValue = std::variant<std::string, long long, double, bool>;
using DocumentMetadata = std::map<std::string, MetadataValue>;

// One stored file's metadata; file_path is relative to the business directory, "/"-separated.
struct Document {
    std::optional<long long> id;
    DocumentCategory category = DocumentCategory::NONE;
    std::string entity_id;
    std::string filename;
    std::string file_type;
    std::string file_path;
    long long file_size = 0;
    std::string mime_type;
    std::string created_at;
    std::string updated_at;
    std::optional<std::string> file_hash;
    DocumentMetadata metadata;

    // Throws InvalidValueError when a required field is empty or the size is negative.
    void validate() const;
};

// The file name's last extension without the dot, case kept; "" when there is none.
std::string file_type_of(const std::string& filename);

}  // namespace quorvel
