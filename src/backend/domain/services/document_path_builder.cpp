/*
 * Builds relative storage paths for documents, after rejecting any entity id or file name that
 * could point outside the base directory. Each category has its own top folder. Statement and
 * timesheet ids are split into nested folders, and a wrong piece count throws InvalidValueError.
 */
#include "domain/services/document_path_builder.h"

#include <vector>

#include "application/errors/errors.h"

namespace quorvel {
namespace {

// Keeps empty pieces: "a//b" gives "a", "", "b", and "" gives one empty piece.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t pos = text.find(sep, start);
        parts.push_back(text.substr(start, pos - start));
        if (pos == std::string::npos) break;
        start = pos + 1;
    }
    return parts;
}

}  // namespace

void check_path_component(const std::string& text, const char* what) {
    const std::string refused = std::string("Invalid ") + what + ": '" + text + "' must stay inside the business directory";
    if (text.find('\0') != std::string::npos) throw InvalidValueError(std::string("Invalid ") + what + ": NUL byte");
    // Backslashes separate components on other systems' paths; treat them alike.
    std::string normalised = text;
    for (auto& c : normalised) {
        if (c == '\\') c = '/';
    }
    // Refuses absolute paths, drive-letter paths and any ".." piece. "." pieces and names such as
    // "a..b" pass.
    if (!normalised.empty() && normalised.front() == '/') throw InvalidValueError(refused);
    if (normalised.size() >= 2 && normalised[1] == ':') throw InvalidValueError(refused);  // C:...
    for (const auto& part : split(normalised, '/')) {
        if (part == "..") throw InvalidValueError(refused);
    }
}

std::string DocumentPathBuilder::build_path(DocumentCategory category, const std::string& entity_id,
                                            const std::string& filename) const {
    // Both checks run before the switch, so a bad id or name fails first even for an unknown
    // category.
    check_path_component(entity_id, "entity_id");
    check_path_component(filename, "filename");
    switch (category) {
        case DocumentCategory::INVOICE: return "invoices/" + entity_id + "/" + filename;
        case DocumentCategory::EFACTURA: return "efactura/" + entity_id + "/" + filename;
        case DocumentCategory::STATEMENT: {
            // "2024-07" gives statements/2024/07/. The pieces are not checked as numbers, and
            // "2024-07-01" fails because it has three pieces.
            auto parts = split(entity_id, '-');
            if (parts.size() != 2)
                throw InvalidValueError("Invalid entity_id for statement: " + entity_id + ". Expected format: YYYY-MM");
            return "statements/" + parts[0] + "/" + parts[1] + "/" + filename;
        }
        case DocumentCategory::CONTRACT: return "contracts/" + entity_id + "/" + filename;
        case DocumentCategory::TIMESHEET: {
            // "12_2024_7" gives timesheets/12/2024/7/; any other number of pieces fails.
            auto parts = split(entity_id, '_');
            if (parts.size() != 3)
                throw InvalidValueError("Invalid entity_id for timesheet: " + entity_id +
                                        ". Expected format: clientid_year_month");
            return "timesheets/" + parts[0] + "/" + parts[1] + "/" + parts[2] + "/" + filename;
        }
        case DocumentCategory::TRANSACTION_ATTACHMENT: return "transaction_attachments/" + entity_id + "/" + filename;
        case DocumentCategory::INVOICE_ATTACHMENT: return "invoice_attachments/" + entity_id + "/" + filename;
        case DocumentCategory::CLIENT: return "clients/" + entity_id + "/" + filename;
        case DocumentCategory::NONE: break;
    }
    // Reached for NONE or a value outside the listed enumerators.
    throw InvalidValueError("Unknown document category: " + std::string(document_category_value(category)));
}

}  // namespace quorvel
