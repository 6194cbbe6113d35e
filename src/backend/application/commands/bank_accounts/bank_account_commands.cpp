/*
 * Creates and updates bank accounts after turning the request's bank type into a SupportedBank,
 * refusing unknown types with a message that lists every valid value.
 */
#include "application/commands/bank_accounts/bank_account_commands.h"

namespace quorvel {

SupportedBank parse_supported_bank(const std::string& value) {
    if (auto bank = supported_bank_from_value(value)) return *bank;
    std::string valid;
    // Builds the quoted, comma-separated list of valid values in kSupportedBanks order.
    for (auto bank : kSupportedBanks) {
        if (!valid.empty()) valid += ", ";
        valid += "'" + std::string(supported_bank_value(bank)) + "'";
    }
    throw InvalidValueError("Unsupported bank type '" + value + "'. Valid values: [" + valid + "]");
}

// The bank type is checked before the IBAN, so an unknown type is reported even for an IBAN
// already in use. A missing swift code is stored as an empty string.
BankAccountDTO CreateBankAccountCommandHandler::handle(const CreateBankAccountCommand& c) {
    const SupportedBank bank = parse_supported_bank(c.bank_type);
    if (repo_->get_by_iban(c.iban))
        throw InvalidValueError("A bank account with IBAN '" + c.iban + "' already exists");
    return BankAccountDTO{repo_->create(BankAccount{c.account_name, c.bank_name, bank, c.iban,
                                                    c.swift_code.value_or(""), c.currency, c.is_default,
                                                    c.is_active})};
}

// No duplicate check is made: the IBAN picks the row, and an empty result from update means no
// account has that IBAN.
BankAccountDTO UpdateBankAccountCommandHandler::handle(const UpdateBankAccountCommand& c) {
    const SupportedBank bank = parse_supported_bank(c.bank_type);
    auto updated = repo_->update(BankAccount{c.account_name, c.bank_name, bank, c.iban, c.swift_code, c.currency,
                                             c.is_default, c.is_active});
    if (!updated) throw NotFoundError(ResourceType::BANK_ACCOUNT, c.iban);
    return BankAccountDTO{*updated};
}

}  // namespace quorvel
