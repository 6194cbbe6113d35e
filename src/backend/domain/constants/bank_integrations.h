#pragma once

#include <map>

#include "domain/constants/supported_bank.h"
#include "domain/models/bank/bank_integration.h"

namespace quorvel {

// The statement parsers each bank's documents may be read with, in detection order.
inline const std::map<SupportedBank, BankIntegration> BANK_INTEGRATIONS = {
    {SupportedBank::ING,
     BankIntegration(SupportedBank::ING,
                     {{DocumentFormat::CSV, {"ing_csv", "ing_mobile_csv"}}, {DocumentFormat::PDF, {}}})},
    {SupportedBank::REVOLUT,
     BankIntegration(SupportedBank::REVOLUT,
                     {{DocumentFormat::CSV, {"revolut_csv"}}, {DocumentFormat::PDF, {}}, {DocumentFormat::XML, {}}})},
    {SupportedBank::BANCA_TRANSILVANIA,
     BankIntegration(SupportedBank::BANCA_TRANSILVANIA,
                     {{DocumentFormat::MT940, {"mt940"}}, {DocumentFormat::PDF, {}}})},
    {SupportedBank::LIBRA, BankIntegration(SupportedBank::LIBRA, {{DocumentFormat::PDF, {}}})},
};

}  // namespace quorvel
