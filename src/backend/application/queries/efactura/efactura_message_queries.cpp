/*
 * Lists the stored e-Factura messages with the other party of each. The business's CIF decides
 * which side counts as the counterpart. Every fiscal code in the messages is looked up in one
 * batch, and unknown codes, or known ones missing a name or code, are filled with "CIF {code}" and
 * the code. to_dict nests the counterpart and writes absent optional fields as null.
 */
#include "application/queries/efactura/efactura_message_queries.h"

#include <set>

#include "application/errors/errors.h"

namespace quorvel {
namespace {

json text_or_null(const std::optional<std::string>& value) { return value ? json(*value) : json(nullptr); }

}  // namespace

json EFacturaMessageDTO::to_dict() const {
    const auto& m = message;
    return {{"request_id", m.request_id},
            {"message_id", m.message_id},
            {"creation_date", m.creation_date.to_iso()},
            {"counterpart",
             {{"name", counterpart.name.value_or("")},
              {"cui", counterpart.cui.value_or("")},
              {"reg_com", text_or_null(counterpart.reg_com)},
              {"euid", text_or_null(counterpart.euid())}}},
            {"message_type", m.message_type},
            {"status", message_status_value(m.status)},
            {"fetched_at", m.fetched_at.to_iso()},
            {"processed_at", m.processed_at ? json(m.processed_at->to_iso()) : json(nullptr)},
            {"error_message", text_or_null(m.error_message)}};
}

std::string business_cif(IBusinessSettingsRepository& settings) {
    const Business business = settings.get();
    const auto* ids = std::get_if<RomanianBusinessIdentifiers>(&business.identifiers);
    // Only Romanian identifiers give a CIF, with the prefix removed; any other kind counts as not
    // configured.
    const std::string cif = ids ? fiscal_code_without_prefix(ids->cui) : std::string();
    if (cif.empty()) throw InvalidValueError("Company tax ID (CIF) is not configured in Business Settings");
    return cif;
}

std::vector<EFacturaMessageDTO> ListEFacturaMessagesQueryHandler::handle(const ListEFacturaMessagesQuery&) {
    // The CIF is checked before any message is read, so a missing CIF fails the whole list.
    const std::string cif = business_cif(*settings_);
    auto messages = messages_->list_all();
    std::set<std::string> codes;
    for (const auto& m : messages) {
        // Both sides are collected, including the business's own code, and the set keeps each code
        // once for the single batch lookup.
        codes.insert(m.seller_fiscal_code);
        codes.insert(m.beneficiary_fiscal_code);
    }
    const auto known = companies_->get_by_cuis_batch(codes);
    std::vector<EFacturaMessageDTO> out;
    out.reserve(messages.size());
    for (auto& m : messages) {
        // If the business is the seller, the buyer is the counterpart; otherwise the seller is.
        // For example, with CIF "123", seller "123" and buyer "456", the counterpart is "456".
        const std::string code = m.seller_fiscal_code == cif ? m.beneficiary_fiscal_code : m.seller_fiscal_code;
        auto it = known.find(code);
        KnownBusiness counterpart =
            it != known.end() ? it->second : KnownBusiness{"CIF " + code, code, std::nullopt};
        // A known entry with no code or no name is completed the same way as an unknown one.
        if (!counterpart.cui) counterpart.cui = code;
        if (!counterpart.name) counterpart.name = "CIF " + code;
        // Each message is moved into its DTO; the messages vector is not used after this loop.
        out.push_back({std::move(m), std::move(counterpart)});
    }
    return out;
}

}  // namespace quorvel
