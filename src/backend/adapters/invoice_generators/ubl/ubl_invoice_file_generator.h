#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "domain/interfaces/i_invoice_file_generator.h"
#include "efactura/model.h"

namespace quorvel {

// One invoice line as the mapping takes it: plain numbers, the VAT rate as a fraction (0.19).
struct UBLItemData {
    std::string description;
    double quantity = 0;
    double unit_price = 0;
    std::string unit;
    double vat_rate = 0;
};

// A party as text fields by key: name, address, country, county, city, vat_code, cui, contact for
// the supplier; name, address, country, county, state, city, reg_number, contact_person, email,
// phone for the customer. Missing keys read as empty.
using UBLPartyData = std::map<std::string, std::string>;

// Builds the UBL document of an invoice from plain values, totals calculated. Prices are
// converted into the invoice currency when the line currency differs, four decimals, ties to even.
// For an invoice not in RON, `vat_in_ron` (the invoice's VAT total in RON) is declared as the
// VAT accounting currency's total; without it no tax currency is written.
efactura::UBLInvoice convert_to_ubl_invoice(const std::string& invoice_number, const efactura::Date& issue_date,
                                            const std::optional<efactura::Date>& due_date,
                                            const std::string& invoice_currency, double exchange_rate,
                                            const std::vector<UBLItemData>& items, const std::string& client_currency,
                                            const UBLPartyData& supplier_data, const UBLPartyData& customer_data,
                                            const std::string& payee_bank_iban,
                                            const std::string& invoice_type = "INVOICE",
                                            const std::optional<std::string>& storno_of_invoice_number = std::nullopt,
                                            const std::optional<efactura::Date>& storno_of_invoice_issue_date =
                                                std::nullopt,
                                            const std::optional<efactura::Decimal>& vat_in_ron = std::nullopt);

// The unit code of a unit as people write it ("hours" -> HUR); anything unknown is a piece.
efactura::UnitCode ubl_unit_code(const std::string& unit);

// Writes an invoice as UBL XML for the national e-invoicing system.
class UBLInvoiceFileGenerator : public IInvoiceFileGenerator {
public:
    bool generate(const Invoice& invoice, const Business& company_info, const Client& client,
                  const BankAccount& bank_account, const std::string& output_path) override;
    // The national rules refuse a file without the VAT in RON, either party's street address,
    // the seller's fiscal code or the buyer's identifier.
    std::string missing_data(const Invoice& invoice, const Business& company_info,
                             const Client& client) const override;
    std::string get_file_extension() const override { return "xml"; }

    // The UBL document of an invoice, as generate() writes it; throws on missing data.
    static efactura::UBLInvoice to_ubl(const Invoice& invoice, const Business& company_info, const Client& client,
                                       const BankAccount& bank_account);
};

}  // namespace quorvel
