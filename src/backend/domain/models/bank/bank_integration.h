#pragma once

#include <string>
#include <utility>
#include <vector>

#include "domain/constants/supported_bank.h"
#include "domain/models/bank/document_format.h"

namespace quorvel {

// Which statement parsers may read which document format for one bank.
class BankIntegration {
public:
    using FormatParsers = std::vector<std::pair<DocumentFormat, std::vector<std::string>>>;

    BankIntegration(SupportedBank bank, FormatParsers parsers_by_format)
        : bank_(bank), parsers_by_format_(std::move(parsers_by_format)) {}

    SupportedBank bank() const { return bank_; }
    // In table order; an empty list means no parser reads that format.
    const FormatParsers& parsers_by_format() const { return parsers_by_format_; }

    // Empty when the bank has no entry for the format.
    std::vector<std::string> parsers_for_format(DocumentFormat format) const {
        for (const auto& [entry_format, names] : parsers_by_format_) {
            if (entry_format == format) return names;
        }
        return {};
    }

    std::vector<std::string> all_parser_names() const {
        std::vector<std::string> names;
        for (const auto& entry : parsers_by_format_) names.insert(names.end(), entry.second.begin(), entry.second.end());
        return names;
    }

private:
    SupportedBank bank_;
    FormatParsers parsers_by_format_;
};

}  // namespace quorvel
