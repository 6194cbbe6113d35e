/*
 * Converts an invoice, with its business, client and bank account, into the e-Factura UBL model
 * and writes it as XML. to_ubl gathers the party data into string-keyed maps and the items into
 * UBLItemData, and works out the RON VAT for an invoice in another currency.
 * convert_to_ubl_invoice then builds the parties, payment means and lines, and calls
 * calculate_totals. missing_data lets callers check beforehand: it returns a readable message, or
 * an empty string when nothing is missing. generate logs any error and returns false.
 */
#include "adapters/invoice_generators/ubl/ubl_invoice_file_generator.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "common/ascii.h"
#include "common/log.h"
#include "efactura/generator.h"

namespace quorvel {
namespace {

constexpr const char* kRon = "RON";

// An absent key reads as an empty string, so optional party entries need not be present.
std::string field(const UBLPartyData& data, const std::string& key) {
    auto it = data.find(key);
    return it == data.end() ? std::string() : it->second;
}

// Empty text counts as blank, since all_of holds on an empty range.
bool is_blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

std::string without_blanks(const std::string& text) {
    std::string out;
    for (unsigned char c : text)
        if (!std::isspace(c)) out += static_cast<char>(c);
    return out;
}

// The fiscal code as the national system wants it: blanks and a leading "RO" removed.
std::string bare_fiscal_code(const std::string& cui) {
    // Blanks are removed first and the RO prefix is matched in either case, so " ro 123" gives
    // "123".
    std::string code = without_blanks(cui);
    if (code.size() >= 2 && std::toupper(static_cast<unsigned char>(code[0])) == 'R' &&
        std::toupper(static_cast<unsigned char>(code[1])) == 'O')
        code.erase(0, 2);
    return code;
}

// At most `limit` characters of UTF-8 text, cut between characters.
std::string first_characters(const std::string& text, std::size_t limit) {
    // Counts characters by their lead bytes and skips continuation bytes, then cuts just before
    // the lead byte of character limit + 1. With limit 2, "aéb" is cut before b and gives "aé".
    // Text with at most limit characters comes back whole.
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80 && count++ == limit) return text.substr(0, i);
    }
    return text;
}

// Item names are limited to 100 characters by the national rules; a longer text keeps its
// first 100 as the name and goes, up to 200 characters, into the item description.
constexpr std::size_t kItemNameLimit = 100;
constexpr std::size_t kItemDescriptionLimit = 200;

// Bucharest addresses carry their sector as the city ("SECTOR3"); other cities stay as written.
efactura::UBLPostalAddress postal_address(const std::string& street, const std::string& city,
                                          const std::string& county_text) {
    // An empty city becomes "Unknown". When the county maps to RO-B and the city text yields a
    // sector code, that code replaces the city.
    efactura::UBLPostalAddress address;
    address.street_name = street;
    address.country_subentity = efactura::county_code_for(county_text);
    address.city_name = city.empty() ? "Unknown" : city;
    if (address.country_subentity == "RO-B") {
        if (auto sector = efactura::bucharest_sector_code(city)) address.city_name = *sector;
    }
    return address;
}

efactura::Date to_ubl_date(const LocalDateTime& value) {
    return efactura::Date{std::chrono::year{value.year}, std::chrono::month{static_cast<unsigned>(value.month)},
                          std::chrono::day{static_cast<unsigned>(value.day)}};
}

}  // namespace

efactura::UnitCode ubl_unit_code(const std::string& unit) {
    // Matching ignores case, so "Hours" and "H" both give HOUR.
    const std::string u = ascii_lower(unit);
    if (u == "hours" || u == "hour" || u == "h") return efactura::UnitCode::HOUR;
    if (u == "days" || u == "day") return efactura::UnitCode::DAY;
    if (u == "service" || u == "services") return efactura::UnitCode::SERVICE;
    return efactura::UnitCode::PIECE;  // "C62", also for pieces and units
}

efactura::UBLInvoice convert_to_ubl_invoice(const std::string& invoice_number, const efactura::Date& issue_date,
                                            const std::optional<efactura::Date>& due_date,
                                            const std::string& invoice_currency, double exchange_rate,
                                            const std::vector<UBLItemData>& items, const std::string& client_currency,
                                            const UBLPartyData& supplier_data, const UBLPartyData& customer_data,
                                            const std::string& payee_bank_iban, const std::string& invoice_type,
                                            const std::optional<std::string>& storno_of_invoice_number,
                                            const std::optional<efactura::Date>& storno_of_invoice_issue_date,
                                            const std::optional<efactura::Decimal>& vat_in_ron) {
    efactura::UBLInvoice ubl;
    ubl.invoice_number = invoice_number;
    ubl.issue_date = issue_date;
    ubl.due_date = due_date;
    // The type code is always commercial invoice. A storno is marked only by its billing
    // reference, which needs both the original number and its issue date.
    ubl.invoice_type_code = efactura::InvoiceTypeCode::COMMERCIAL_INVOICE;
    ubl.document_currency_code = invoice_currency;

    if (invoice_type == "STORNO" && storno_of_invoice_number && storno_of_invoice_issue_date)
        ubl.billing_reference = efactura::UBLBillingReference{{*storno_of_invoice_number, *storno_of_invoice_issue_date}};

    // Supplier. Without a VAT code the business is not a VAT payer: it declares its fiscal code
    // under no tax scheme and as its legal entity's id, otherwise the national system refuses it.
    auto& supplier = ubl.accounting_supplier_party;
    supplier.postal_address =
        postal_address(field(supplier_data, "address"), field(supplier_data, "city"), field(supplier_data, "county"));
    supplier.party_legal_entity.registration_name = field(supplier_data, "name");
    const std::string vat_code = field(supplier_data, "vat_code");
    if (!is_blank(vat_code)) {
        supplier.party_tax_scheme = efactura::UBLPartyTaxScheme{vat_code, efactura::UBLTaxScheme{}};
    } else {
        const std::string cui = bare_fiscal_code(field(supplier_data, "cui"));
        supplier.party_tax_scheme = efactura::UBLPartyTaxScheme{cui, efactura::UBLTaxScheme{std::nullopt}};
        supplier.party_legal_entity.company_id = cui;
    }
    // The supplier contact is always set, to the first business contact's name or to an empty
    // name.
    supplier.contact = efactura::UBLContact{field(supplier_data, "contact")};

    // Customer: no tax scheme; the county falls back on the state for foreign-style addresses.
    auto& customer = ubl.accounting_customer_party;
    std::string county = field(customer_data, "county");
    // The state stands in only when the county is empty, not when it is merely blank.
    if (county.empty()) county = field(customer_data, "state");
    customer.postal_address = postal_address(field(customer_data, "address"), field(customer_data, "city"), county);
    customer.party_legal_entity.registration_name = field(customer_data, "name");
    const std::string reg_number = field(customer_data, "reg_number");
    if (!reg_number.empty()) customer.party_legal_entity.company_id = reg_number;
    const std::string contact_person = field(customer_data, "contact_person");
    // A customer contact is added only when a contact person, an email or a phone is known. It is
    // named after the customer when no contact person is given.
    if (!contact_person.empty() || !field(customer_data, "email").empty() || !field(customer_data, "phone").empty())
        customer.contact = efactura::UBLContact{contact_person.empty() ? field(customer_data, "name") : contact_person};

    efactura::UBLPaymentMeans means;
    // Blanks are removed, so a grouped IBAN is written in compact form.
    means.payee_financial_account.id = without_blanks(payee_bank_iban);
    ubl.payment_means = means;

    // Prices are in the client currency. When it differs from the invoice currency, each unit
    // price is multiplied by the rate and rounded half-even to four places: 12.5 at 4.9753 is
    // 62.19125, a tie that stays 62.1912 because 2 is even.
    const bool convert = client_currency != invoice_currency;
    const efactura::Decimal rate = efactura::Decimal::from_double(exchange_rate);
    for (const auto& item : items) {
        efactura::Decimal price = efactura::Decimal::from_double(item.unit_price);
        if (convert) price = price * rate;
        price = price.round_half_even(4);
        // Only an exact zero rate is zero-rated. Any other rate, including a negative one, takes
        // the standard category, with the rate times 100 as the percent.
        const bool zero = item.vat_rate == 0.0;
        const efactura::Decimal percent = efactura::Decimal::from_double(item.vat_rate) * efactura::Decimal(100);
        const std::string name = first_characters(item.description, kItemNameLimit);
        auto& line = ubl.add_invoice_line(
            name, efactura::Decimal::from_double(item.quantity), price, ubl_unit_code(item.unit), percent,
            zero ? efactura::TaxCategoryCode::ZERO_RATED : efactura::TaxCategoryCode::STANDARD_RATE);
        // Comparing byte lengths sets the description only when the name was actually cut; the
        // description repeats the start of the text, up to 200 characters.
        if (name.size() < item.description.size())
            line.item.description = first_characters(item.description, kItemDescriptionLimit);
    }
    // Totals are computed only after every line has been added.
    ubl.calculate_totals();
    // The RON tax total, rounded to two places, is added only for a non-RON invoice with a known
    // RON VAT; to_ubl always supplies that VAT for a non-RON invoice or throws.
    if (invoice_currency != kRon && vat_in_ron) {
        ubl.tax_currency_code = kRon;
        ubl.tax_currency_tax_total = efactura::UBLTaxTotal{{vat_in_ron->round_half_even(2), kRon}, {}};
    }
    return ubl;
}

efactura::UBLInvoice UBLInvoiceFileGenerator::to_ubl(const Invoice& invoice, const Business& company_info,
                                                      const Client& client, const BankAccount& bank_account) {
    // Stops before any conversion when the account has no IBAN; generate turns this into a logged
    // false.
    if (bank_account.iban.empty()) throw std::invalid_argument("Bank IBAN is required for UBL invoice generation");

    UBLPartyData supplier{
        {"name", company_info.name},
        {"address", company_info.address.address},
        {"country", company_info.address.country},
        {"county", company_info.address.county.value_or("")},
        {"city", company_info.address.city},
        {"vat_code", company_info.vat_code},
        {"cui", company_info.romanian_identifiers().cui},
        {"contact", company_info.contacts.empty() ? std::string() : company_info.contacts.front().name},
    };
    // The client's registration number comes from its custom field "CUI", and is empty when that
    // field is absent.
    UBLPartyData customer{
        {"name", client.name},
        {"address", client.address},
        {"country", client.country},
        {"county", client.county},
        {"state", client.state},
        {"city", client.city},
        {"reg_number", client.custom_field("CUI").value_or("")},
        {"contact_person", client.contact_person},
        {"email", client.email},
        {"phone", client.phone},
    };
    std::vector<UBLItemData> items;
    items.reserve(invoice.items.size());
    for (const auto& line : invoice.items)
        items.push_back({line.description(), line.quantity(), line.unit_price(), line.unit(), line.vat_rate()});

    std::optional<efactura::Date> due;
    if (invoice.due_date) due = to_ubl_date(*invoice.due_date);
    // The national rules want the VAT of an invoice in another currency declared in RON too.
    std::optional<efactura::Decimal> vat_in_ron;
    // A non-RON invoice needs its VAT in RON, and without it conversion stops with an exception
    // naming both currencies. The value passes through text to become an efactura Decimal.
    if (invoice.invoice_currency != kRon) {
        const auto vat = invoice.total_vat_in_ron();
        if (!vat)
            throw std::invalid_argument("VAT in RON unknown for an invoice in " + invoice.invoice_currency +
                                        " with prices in " + invoice.client_currency);
        vat_in_ron = efactura::Decimal::parse(vat->to_string());
    }
    std::optional<efactura::Date> storno_date;
    if (invoice.storno_of_invoice_issue_date) storno_date = to_ubl_date(*invoice.storno_of_invoice_issue_date);

    return convert_to_ubl_invoice(invoice.invoice_number, to_ubl_date(invoice.issue_date), due,
                                  invoice.invoice_currency, invoice.exchange_rate, items, invoice.client_currency,
                                  supplier, customer, bank_account.iban, std::string(to_string(invoice.invoice_type)),
                                  invoice.storno_of_invoice_number, storno_date, vat_in_ron);
}

std::string UBLInvoiceFileGenerator::missing_data(const Invoice& invoice, const Business& company_info,
                                                  const Client& client) const {
    // The currency check returns on its own, first. Otherwise every missing item is collected and
    // joined with commas into one sentence; a missing street address and client address give
    // "...requires the business's street address, the client's address.".
    if (invoice.invoice_currency != kRon && !invoice.total_vat_in_ron())
        return "Cannot generate the e-Factura XML of an invoice in " + invoice.invoice_currency + " with prices in " +
               invoice.client_currency +
               ": the VAT must also be stated in RON and the invoice has no RON rate. "
               "Issue the invoice in RON, or with prices in RON.";
    std::vector<std::string> missing;
    if (is_blank(company_info.address.address)) missing.emplace_back("the business's street address");
    const auto* ids = std::get_if<RomanianBusinessIdentifiers>(&company_info.identifiers);
    // The fiscal code counts as present with a non-blank VAT code, or with Romanian identifiers
    // whose CUI is non-empty once blanks and the RO prefix are removed.
    if (is_blank(company_info.vat_code) && (!ids || bare_fiscal_code(ids->cui).empty()))
        missing.emplace_back("the business's fiscal code (CUI)");
    if (is_blank(client.address)) missing.emplace_back("the client's address");
    if (is_blank(client.custom_field("CUI").value_or("")))
        missing.emplace_back("the client's \"CUI\" field (a person's CNP, or 0000000000000 when it is not known)");
    if (missing.empty()) return {};
    std::string text = "Cannot generate the e-Factura XML: the national system requires ";
    for (std::size_t i = 0; i < missing.size(); ++i) text += (i == 0 ? "" : ", ") + missing[i];
    return text + ".";
}

bool UBLInvoiceFileGenerator::generate(const Invoice& invoice, const Business& company_info, const Client& client,
                                       const BankAccount& bank_account, const std::string& output_path) {
    try {
        const auto ubl = to_ubl(invoice, company_info, client, bank_account);
        // Writer errors reach the log through this callback, and the writer's own result is
        // returned.
        efactura::UBLInvoiceGenerator writer([](const std::string& message) { log::error(message); });
        return writer.generate(ubl, output_path);
    } catch (const std::exception& e) {
        log::error(std::string("Error generating UBL invoice: ") + e.what());
        return false;
    }
}

}  // namespace quorvel
