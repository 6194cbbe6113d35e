/*
 * Maps document categories to and from their stored lowercase texts through one table. It also
 * checks a document's required fields and takes a file's extension from its name. The title form
 * is derived from the stored text, so table and titles agree.
 */
#include "domain/models/document/document.h"

#include <cctype>

#include <array>

#include "application/errors/errors.h"

namespace quorvel {
namespace {

// Both directions scan this one table. A category without a row here writes as "none" and its text
// does not parse.
constexpr std::array<std::pair<DocumentCategory, std::string_view>, 9> kCategories = {{
    {DocumentCategory::INVOICE, "invoice"},
    {DocumentCategory::EFACTURA, "efactura"},
    {DocumentCategory::STATEMENT, "statement"},
    {DocumentCategory::CONTRACT, "contract"},
    {DocumentCategory::TIMESHEET, "timesheet"},
    {DocumentCategory::TRANSACTION_ATTACHMENT, "transaction_attachment"},
    {DocumentCategory::INVOICE_ATTACHMENT, "invoice_attachment"},
    {DocumentCategory::CLIENT, "client"},
    {DocumentCategory::NONE, "none"},
}};

}  // namespace

std::string document_category_title(DocumentCategory category) {
    std::string out(document_category_value(category));
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

std::string_view document_category_value(DocumentCategory category) {
    for (const auto& [c, v] : kCategories) {
        if (c == category) return v;
    }
    // Reached only for a value outside the enumeration, which falls back to the text of NONE.
    return "none";
}

std::optional<DocumentCategory> document_category_from_value(std::string_view value) {
    for (const auto& [c, v] : kCategories) {
        if (v == value) return c;
    }
    return std::nullopt;
}

void Document::validate() const {
    if (entity_id.empty()) throw InvalidValueError("Document entity_id is required");
    if (filename.empty()) throw InvalidValueError("Document filename is required");
    if (file_path.empty()) throw InvalidValueError("Document file_path is required");
    if (file_size < 0) throw InvalidValueError("Document file_size must be non-negative");
}

std::string file_type_of(const std::string& filename) {
    const auto slash = filename.find_last_of('/');
    const std::string base = slash == std::string::npos ? filename : filename.substr(slash + 1);
    const auto dot = base.rfind('.');
    // Only the part after the last slash is searched: "a.b/file" gives "", ".env" gives "" since
    // its dot is at 0, and "x.tar.gz" gives "gz".
    if (dot == std::string::npos || dot == 0) return "";
    return base.substr(dot + 1);
}

}  // namespace quorvel
