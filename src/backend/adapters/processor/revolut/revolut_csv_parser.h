#pragma once

#include <array>
#include <string_view>

#include "domain/interfaces/bank_statement_parser.h"

namespace quorvel {

// Revolut account statement: ","-separated with 28 fixed English column names.
class RevolutCSVParser : public BankStatementParser {
public:
    // The header must hold every one of these (case kept) to be recognised.
    static constexpr std::array<std::string_view, 28> kColumns = {
        "Date started (UTC)", "Date completed (UTC)", "ID", "Type", "State", "Description", "Reference",
        "Payer", "Card number", "Card label", "Card state", "Orig currency", "Orig amount",
        "Payment currency", "Amount", "Total amount", "Exchange rate", "Fee", "Fee currency", "Balance",
        "Account", "Beneficiary account number", "Beneficiary sort code or routing number",
        "Beneficiary IBAN", "Beneficiary BIC", "MCC", "Related transaction id", "Spend program"};

    bool can_parse(const std::filesystem::path& file_path) const override;
    std::vector<BankTransaction> parse(const std::filesystem::path& file_path) const override;
    void parse_rows(const std::filesystem::path& file_path, const StatementRowSink& sink) const override;
    std::string get_parser_name() const override { return "revolut_csv"; }
};

}  // namespace quorvel
