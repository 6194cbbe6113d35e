/*
 * Describes, for each supported bank, which statement formats one month should have. It records
 * whether each format is required and whether it supplies transactions, is kept for the archive,
 * or both. A fixed map holds one policy per bank, and policy_for_bank looks it up. Each query
 * scans that policy's slot list in declaration order, for example to check that every required
 * format has been uploaded.
 */
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "domain/constants/supported_bank.h"
#include "domain/models/bank/document_format.h"

namespace quorvel {

// A slot can carry both roles, as the LIBRA PDF does.
enum class DocumentRole { TRANSACTIONS, ARCHIVE };

// Any role other than TRANSACTIONS maps to "archive".
constexpr std::string_view document_role_value(DocumentRole role) {
    return role == DocumentRole::TRANSACTIONS ? "transactions" : "archive";
}

// One document a bank account is expected to have for a month.
struct DocumentSlot {
    DocumentFormat format;
    std::set<DocumentRole> roles;
    bool required = false;

    bool is_transaction_source() const { return roles.count(DocumentRole::TRANSACTIONS) > 0; }
    bool is_archived() const { return roles.count(DocumentRole::ARCHIVE) > 0; }
};

// Which statement documents belong to one month of a bank's account.
class BankAccountPolicy {
public:
    BankAccountPolicy(SupportedBank bank, std::vector<DocumentSlot> slots) : bank_(bank), slots_(std::move(slots)) {}

    SupportedBank bank() const { return bank_; }
    const std::vector<DocumentSlot>& slots() const { return slots_; }

    // Both keep slot order, and each slot lands in exactly one of the two lists.
    std::vector<DocumentSlot> required_slots() const { return filter(true); }
    std::vector<DocumentSlot> optional_slots() const { return filter(false); }

    // Returns the first slot marked as a transaction source. Each policy in the map below has
    // exactly one such slot.
    std::optional<DocumentSlot> transaction_slot() const {
        for (const auto& slot : slots_)
            if (slot.is_transaction_source()) return slot;
        return std::nullopt;
    }

    std::vector<DocumentSlot> archive_slots() const {
        std::vector<DocumentSlot> out;
        for (const auto& slot : slots_)
            if (slot.is_archived()) out.push_back(slot);
        return out;
    }

    // Only the first match is returned. Each policy below lists each format at most once.
    std::optional<DocumentSlot> slot_for_format(DocumentFormat format) const {
        for (const auto& slot : slots_)
            if (slot.format == format) return slot;
        return std::nullopt;
    }

    std::vector<DocumentFormat> accepted_formats() const {
        std::vector<DocumentFormat> out;
        for (const auto& slot : slots_) out.push_back(slot.format);
        return out;
    }

    // Optional slots and extra uploaded formats are ignored. For REVOLUT, {CSV, PDF} is ready
    // without XML. An empty set is not ready for any policy below, since each has a required slot.
    bool is_archive_ready(const std::set<DocumentFormat>& uploaded) const {
        for (const auto& slot : slots_)
            if (slot.required && uploaded.count(slot.format) == 0) return false;
        return true;
    }

private:
    std::vector<DocumentSlot> filter(bool required) const {
        std::vector<DocumentSlot> out;
        for (const auto& slot : slots_)
            if (slot.required == required) out.push_back(slot);
        return out;
    }

    SupportedBank bank_;
    std::vector<DocumentSlot> slots_;
};

// Built during static initialisation. Being inline, it is one map shared by every translation
// unit.
inline const std::map<SupportedBank, BankAccountPolicy> BANK_POLICIES = {
    {SupportedBank::ING,
     BankAccountPolicy(SupportedBank::ING, {{DocumentFormat::CSV, {DocumentRole::TRANSACTIONS}, true},
                                            {DocumentFormat::PDF, {DocumentRole::ARCHIVE}, true}})},
    {SupportedBank::REVOLUT,
     BankAccountPolicy(SupportedBank::REVOLUT, {{DocumentFormat::CSV, {DocumentRole::TRANSACTIONS}, true},
                                                {DocumentFormat::PDF, {DocumentRole::ARCHIVE}, true},
                                                {DocumentFormat::XML, {DocumentRole::ARCHIVE}, false}})},
    {SupportedBank::BANCA_TRANSILVANIA,
     BankAccountPolicy(SupportedBank::BANCA_TRANSILVANIA, {{DocumentFormat::MT940, {DocumentRole::TRANSACTIONS}, true},
                                                           {DocumentFormat::PDF, {DocumentRole::ARCHIVE}, true}})},
    {SupportedBank::LIBRA,
     BankAccountPolicy(SupportedBank::LIBRA,
                       {{DocumentFormat::PDF, {DocumentRole::TRANSACTIONS, DocumentRole::ARCHIVE}, true}})},
};

// Returns a pointer into the map that stays valid for the program's lifetime, or nullptr for a
// bank with no policy.
inline const BankAccountPolicy* policy_for_bank(SupportedBank bank) {
    auto it = BANK_POLICIES.find(bank);
    return it == BANK_POLICIES.end() ? nullptr : &it->second;
}

}  // namespace quorvel
