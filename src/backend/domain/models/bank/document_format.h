#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/ascii.h"


namespace quorvel {

// The kinds of statement document a bank account can receive.
enum class DocumentFormat { CSV, PDF, MT940, XML };

inline constexpr std::array<DocumentFormat, 4> kDocumentFormats = {DocumentFormat::CSV, DocumentFormat::PDF,
                                                                   DocumentFormat::MT940, DocumentFormat::XML};

constexpr std::string_view document_format_value(DocumentFormat format) {
    switch (format) {
        case DocumentFormat::CSV: return "csv";
        case DocumentFormat::PDF: return "pdf";
        case DocumentFormat::MT940: return "mt940";
        case DocumentFormat::XML: return "xml";
    }
    return "";
}

// A request's format text is lower-cased, then must equal one of the values exactly.
inline std::optional<DocumentFormat> document_format_from_text(std::string_view text) {
    const std::string lowered = ascii_lower(text);
    for (auto format : kDocumentFormats) {
        if (document_format_value(format) == lowered) return format;
    }
    return std::nullopt;
}

}  // namespace quorvel
