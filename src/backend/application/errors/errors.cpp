/*
 * Builds the text of not-found errors from a label for each resource type. The standard
 * constructor writes the label, the identifier in quotes and "not found". The worded variant keeps
 * the caller's message but still records the type and identifier.
 */
#include "application/errors/errors.h"

namespace quorvel {
namespace {

// With identifier "7": "Document '7' not found". With no identifier: "Document not found".
std::string not_found_message(ResourceType type, const std::optional<std::string>& identifier) {
    std::string msg(resource_type_value(type));
    if (identifier) msg += " '" + *identifier + "'";
    return msg + " not found";
}

}  // namespace

std::string_view resource_type_value(ResourceType type) {
    switch (type) {
        case ResourceType::BANK_ACCOUNT: return "Bank account";
        case ResourceType::CLIENT: return "Client";
        case ResourceType::CONTRACT: return "Contract";
        case ResourceType::DOCUMENT: return "Document";
        case ResourceType::EFACTURA_MESSAGE: return "eFactura message";
        case ResourceType::EXTERNAL_INVOICE: return "External invoice";
        case ResourceType::INVOICE: return "Invoice";
        case ResourceType::INVOICE_SERIES: return "Invoice series";
        case ResourceType::PROJECT: return "Project";
        case ResourceType::STATEMENT_IMPORT: return "Statement import";
        case ResourceType::TIMESHEET_ENTRY: return "Timesheet entry";
        case ResourceType::TRANSACTION: return "Transaction";
        case ResourceType::TRANSACTION_LINK: return "Transaction link";
    }
    // Reached only for a value outside the listed enumerators, such as an integer cast to
    // ResourceType.
    return "Resource";
}

NotFoundError::NotFoundError(ResourceType type, std::optional<std::string> identifier)
    : AppError(ErrorKind::NotFound, not_found_message(type, identifier)),
      resource_type_(type),
      identifier_(std::move(identifier)) {}

NotFoundError NotFoundError::worded(ResourceType type, std::string identifier, const std::string& message) {
    // The trailing true selects the private constructor, which uses the message as given instead
    // of building one.
    return NotFoundError(type, std::move(identifier), message, true);
}

}  // namespace quorvel
