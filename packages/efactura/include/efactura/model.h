#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "efactura/code_lists.h"
#include "efactura/decimal.h"

namespace efactura {

using Date = std::chrono::year_month_day;

// An amount in a currency; every amount element of the document has this shape.
struct UBLAmount {
    Decimal value;
    std::string currency_id;
};
using UBLLineExtensionAmount = UBLAmount;
using UBLTaxExclusiveAmount = UBLAmount;
using UBLTaxInclusiveAmount = UBLAmount;
using UBLPrepaidAmount = UBLAmount;
using UBLPayableRoundingAmount = UBLAmount;
using UBLPayableAmount = UBLAmount;
using UBLTaxAmount = UBLAmount;
using UBLTaxableAmount = UBLAmount;

struct UBLPriceAmount {
    Decimal value;
    std::string currency_id = "RON";
};

struct UBLCountry {
    CountryCode identification_code = CountryCode::ROMANIA;
};

struct UBLPostalAddress {
    std::string street_name;
    std::string city_name;
    std::string country_subentity;
    UBLCountry country;
};

struct UBLContact {
    std::string name;
};

// A tax scheme. Without an id it names no scheme at all, which is how a supplier that is not a
// VAT payer declares its fiscal code instead of a VAT code.
struct UBLTaxScheme {
    std::optional<std::string> id = "VAT";
};

struct UBLPartyTaxScheme {
    std::string company_id;
    UBLTaxScheme tax_scheme;
};

struct UBLPartyLegalEntity {
    std::string registration_name;
    std::optional<std::string> company_id;
};

struct UBLParty {
    UBLPostalAddress postal_address;
    UBLPartyLegalEntity party_legal_entity;
    std::optional<UBLContact> contact;
    std::optional<UBLPartyTaxScheme> party_tax_scheme;
};

struct UBLTaxSubtotal {
    UBLTaxableAmount taxable_amount;
    UBLTaxAmount tax_amount;
    TaxCategoryCode tax_category_code = TaxCategoryCode::STANDARD_RATE;
    Decimal tax_category_percent;
    std::string tax_scheme_id = "VAT";
};

struct UBLTaxTotal {
    UBLTaxAmount tax_amount;
    std::vector<UBLTaxSubtotal> tax_subtotal;
};

struct UBLPrice {
    UBLPriceAmount price_amount;
};

struct UBLInvoicedQuantity {
    Decimal value;
    UnitCode unit_code = UnitCode::UNIT;
};

struct UBLClassifiedTaxCategory {
    TaxCategoryCode id = TaxCategoryCode::STANDARD_RATE;
    Decimal percent;
    UBLTaxScheme tax_scheme;
};

struct UBLItem {
    // The longer text of the item, written before its name when set.
    std::optional<std::string> description;
    std::string name;
    UBLClassifiedTaxCategory classified_tax_category;
};

struct UBLInvoiceLine {
    std::string id;
    UBLInvoicedQuantity invoiced_quantity;
    UBLLineExtensionAmount line_extension_amount;
    UBLItem item;
    UBLPrice price;
};

struct UBLLegalMonetaryTotal {
    UBLLineExtensionAmount line_extension_amount;
    UBLTaxExclusiveAmount tax_exclusive_amount;
    UBLTaxInclusiveAmount tax_inclusive_amount;
    UBLPrepaidAmount prepaid_amount;
    UBLPayableRoundingAmount payable_rounding_amount;
    UBLPayableAmount payable_amount;
};

struct UBLPayeeFinancialAccount {
    std::string id;  // the IBAN
};

struct UBLPaymentMeans {
    UBLPayeeFinancialAccount payee_financial_account;
    std::string payment_means_code = "30";
};

// Kept for completeness of the model; the writer does not emit it.
struct UBLPaymentTerms {
    std::optional<std::string> note;
};

struct UBLInvoiceDocumentReference {
    std::string id;
    Date issue_date;
};

struct UBLBillingReference {
    UBLInvoiceDocumentReference invoice_document_reference;
};

struct UBLInvoice {
    std::string invoice_number;
    Date issue_date;
    std::optional<Date> due_date;
    InvoiceTypeCode invoice_type_code = InvoiceTypeCode::COMMERCIAL_INVOICE;
    std::string document_currency_code = "RON";
    UBLParty accounting_supplier_party;
    UBLParty accounting_customer_party;
    std::optional<UBLPaymentMeans> payment_means;
    std::optional<UBLTaxTotal> tax_total;
    // VAT accounting currency and the VAT total in it, for a document in another currency
    // (the national rules want VAT in RON as well). Neither is written when absent.
    std::optional<std::string> tax_currency_code;
    std::optional<UBLTaxTotal> tax_currency_tax_total;
    std::optional<UBLLegalMonetaryTotal> legal_monetary_total;
    std::vector<UBLInvoiceLine> invoice_lines;
    std::optional<UBLBillingReference> billing_reference;

    // Appends a line numbered after the existing ones; its extension amount is quantity times
    // price rounded to two places (ties to even), the price is kept unrounded.
    UBLInvoiceLine& add_invoice_line(const std::string& description, const Decimal& quantity,
                                     const Decimal& unit_price, UnitCode unit_code = UnitCode::UNIT,
                                     const Decimal& tax_percent = Decimal(19),
                                     TaxCategoryCode tax_category = TaxCategoryCode::STANDARD_RATE);

    // Fills tax_total and legal_monetary_total from the lines: VAT rounded per line, grouped by
    // category and percent in order of first appearance.
    void calculate_totals();
};

}  // namespace efactura
