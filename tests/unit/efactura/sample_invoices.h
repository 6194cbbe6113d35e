/*
 * Provides inline builders that each return a complete UBLInvoice. `base` fills the number, issue
 * and due dates, RON currency, both parties and the payment IBAN. Each sample then adds its lines
 * and calls calculate_totals, so its totals match its lines. The EUR sample also sets RON tax
 * fields after the totals are computed. The validation test writes every builder's result to a
 * file, and its regression cases start from these builders.
 */
#pragma once

#include <chrono>
#include <string>

#include "efactura/model.h"

// Hand-built invoices in the shapes the application produces.
namespace sample_invoices {

using namespace efactura;
using std::chrono::year;

// A VAT payer declares its RO-prefixed VAT id with a default-constructed tax scheme; the fourth
// address field is left empty.
inline UBLParty vat_payer_supplier() {
    UBLParty party;
    party.postal_address = {"Str. Memorandumului 28", "Cluj-Napoca", "RO-CJ", {}};
    party.party_tax_scheme = UBLPartyTaxScheme{"RO12345674", {}};
    party.party_legal_entity.registration_name = "Atelier Digital SRL";
    party.contact = UBLContact{"Ana Pop"};
    return party;
}

// A freelancer without a VAT code declares its fiscal code under no tax scheme, and again as
// the legal entity's company id.
inline UBLParty non_vat_payer_supplier() {
    UBLParty party;
    party.postal_address = {"Str. Lungă 5", "Brașov", "RO-BV", {}};
    // The fiscal code has no RO prefix, and the tax scheme's id is explicitly nullopt.
    party.party_tax_scheme = UBLPartyTaxScheme{"12345674", UBLTaxScheme{std::nullopt}};
    party.party_legal_entity = {"Ion Popescu PFA", std::string("12345674")};
    party.contact = UBLContact{"Ion Popescu"};
    return party;
}

// City and county are parameters so the Bucharest sample can replace them; the customer's fiscal
// code is carried only as the legal entity's company id.
inline UBLParty customer(std::string city = "Timișoara", std::string county = "RO-TM") {
    UBLParty party;
    party.postal_address = {"Bd. Revoluției 10", std::move(city), std::move(county), {}};
    party.party_legal_entity = {"Client Exemplu SA", std::string("RO18547290")};
    party.contact = UBLContact{"Maria Ionescu"};
    return party;
}

inline UBLInvoice base(const std::string& number, UBLParty supplier, UBLParty client) {
    UBLInvoice invoice;
    invoice.invoice_number = number;
    // std::chrono year/month/day syntax; the due date is 30 days after the issue date.
    invoice.issue_date = year{2024} / 3 / 15;
    invoice.due_date = year{2024} / 4 / 14;
    invoice.document_currency_code = "RON";
    invoice.accounting_supplier_party = std::move(supplier);
    invoice.accounting_customer_party = std::move(client);
    invoice.payment_means = UBLPaymentMeans{{"RO49AAAA1B31007593840000"}};
    return invoice;
}

inline UBLInvoice vat_payer_19() {
    auto invoice = base("ADG-0001", vat_payer_supplier(), customer());
    // 10 × 150 = 1500 and 2 × 400 = 800, both at the default 19%.
    invoice.add_invoice_line("Dezvoltare software", Decimal(10), Decimal::parse("150"), UnitCode::HOUR);
    invoice.add_invoice_line("Consultanță", Decimal(2), Decimal::parse("400"), UnitCode::DAY);
    invoice.calculate_totals();
    return invoice;
}

inline UBLInvoice mixed_rates() {
    auto invoice = base("ADG-0002", vat_payer_supplier(), customer());
    invoice.add_invoice_line("Licență", Decimal(1), Decimal::parse("1000"), UnitCode::PIECE);
    // 3 × 33.335 = 100.005 rounds to 100.00 at 9%; the "Suport" line, 1.5 × 200 = 300, adds a
    // fractional quantity at 19%.
    invoice.add_invoice_line("Carte tehnică", Decimal(3), Decimal::parse("33.335"), UnitCode::PIECE, Decimal(9));
    invoice.add_invoice_line("Transport intracomunitar", Decimal(1), Decimal::parse("50"), UnitCode::SERVICE,
                             Decimal(0), TaxCategoryCode::ZERO_RATED);
    invoice.add_invoice_line("Suport", Decimal::parse("1.5"), Decimal::parse("200"), UnitCode::HOUR);
    invoice.calculate_totals();
    return invoice;
}

inline UBLInvoice non_vat_payer() {
    auto invoice = base("IP-0007", non_vat_payer_supplier(), customer());
    // 12 × 80 = 960 at 0%, zero-rated, since this supplier charges no VAT.
    invoice.add_invoice_line("Traduceri", Decimal(12), Decimal::parse("80"), UnitCode::HOUR, Decimal(0),
                             TaxCategoryCode::ZERO_RATED);
    invoice.calculate_totals();
    return invoice;
}

// Priced in EUR at 4.9753 RON, written entirely in RON.
inline UBLInvoice eur_priced_in_ron() {
    auto invoice = base("ADG-0003", vat_payer_supplier(), customer());
    // 248.7650 = 50 EUR × 4.9753, so 10 hours give 2487.65 RON.
    invoice.add_invoice_line("Dezvoltare software", Decimal(10), Decimal::parse("248.7650"), UnitCode::HOUR);
    invoice.calculate_totals();
    return invoice;
}

// Issued in EUR: VAT declared again in RON, the accounting currency.
inline UBLInvoice issued_in_eur() {
    auto invoice = base("ADG-0006", vat_payer_supplier(), customer());
    // Set before adding lines, because add_invoice_line takes each line's currency from the
    // document currency.
    invoice.document_currency_code = "EUR";
    invoice.add_invoice_line("Dezvoltare software", Decimal(10), Decimal::parse("50"), UnitCode::HOUR);
    invoice.calculate_totals();
    // Set after calculate_totals. 500 EUR at 19% is 95 EUR of VAT, and 95 × 4.9753 = 472.6535,
    // written as 472.65 RON.
    invoice.tax_currency_code = "RON";
    invoice.tax_currency_tax_total = UBLTaxTotal{{Decimal::parse("472.65"), "RON"}, {}};
    return invoice;
}

inline UBLInvoice storno() {
    auto invoice = base("ADG-0004", vat_payer_supplier(), customer());
    // Refers to ADG-0001, the number and issue date used by vat_payer_19.
    invoice.billing_reference = UBLBillingReference{{"ADG-0001", year{2024} / 3 / 15}};
    // The same lines as vat_payer_19 with negative quantities, so every amount comes out negative.
    invoice.add_invoice_line("Dezvoltare software", Decimal(-10), Decimal::parse("150"), UnitCode::HOUR);
    invoice.add_invoice_line("Consultanță", Decimal(-2), Decimal::parse("400"), UnitCode::DAY);
    invoice.calculate_totals();
    return invoice;
}

// Bucharest addresses name the sector as the city.
inline UBLInvoice bucharest_client_with_awkward_texts() {
    // The Bucharest county code with the sector written as the city.
    auto client = customer("SECTOR3", "RO-B");
    // The name and street include &, < and >, and the line text includes quotes, so the writer
    // must escape them; diacritics and an em dash add non-ASCII text.
    client.party_legal_entity.registration_name = "Popescu & Fiii <Grup> SRL — Științe";
    client.postal_address.street_name = "Str. Țepeș Vodă 7, bl. A & B";
    auto invoice = base("ADG-0005", vat_payer_supplier(), std::move(client));
    invoice.add_invoice_line("Mentenanță \"premium\" < 24h & suport în weekend", Decimal(1),
                             Decimal::parse("990"), UnitCode::MONTH);
    invoice.calculate_totals();
    return invoice;
}

}  // namespace sample_invoices
