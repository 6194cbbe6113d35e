#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quorvel {

// The banks an account of the business can belong to. The order is part of the contract:
// reference data and error messages list the banks in it.
enum class SupportedBank { ING, REVOLUT, BANCA_TRANSILVANIA, LIBRA };

inline constexpr std::array<SupportedBank, 4> kSupportedBanks = {
    SupportedBank::ING, SupportedBank::REVOLUT, SupportedBank::BANCA_TRANSILVANIA, SupportedBank::LIBRA};

// The bank's display name, which is also the stored value.
constexpr std::string_view supported_bank_value(SupportedBank bank) {
    switch (bank) {
        case SupportedBank::ING: return "ING Bank";
        case SupportedBank::REVOLUT: return "Revolut";
        case SupportedBank::BANCA_TRANSILVANIA: return "Banca Transilvania";
        case SupportedBank::LIBRA: return "Libra Bank";
    }
    return "";
}

constexpr std::optional<SupportedBank> supported_bank_from_value(std::string_view value) {
    for (auto bank : kSupportedBanks) {
        if (supported_bank_value(bank) == value) return bank;
    }
    return std::nullopt;
}

}  // namespace quorvel
