/*
 * Turns a UBLInvoice into the text of a UBL invoice XML document and, on request, writes that text
 * to a file. An XmlWriter appends indented tags to one caller-owned string and tracks nesting
 * depth. Small free functions each emit one section through it (parties, payment, tax totals,
 * monetary totals, lines) in the fixed order to_xml calls them. to_xml checks required fields,
 * writes the declaration and the namespaced root, walks the invoice and closes the root. generate
 * wraps to_xml, writes the bytes to disk, and on any exception deletes a file it opened and
 * reports through the error log callback.
 */
#include "efactura/generator.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "efactura/constants.h"

namespace efactura {
namespace {

using Attributes = std::vector<std::pair<std::string_view, std::string>>;

// Characters XML 1.0 cannot carry at all (C0 controls other than tab, line feed and carriage
// return); a stray one pasted into a description would make the whole file unreadable.
bool forbidden_in_xml(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

// Escapes &, < and > everywhere. Quote, line feed and tab are escaped only inside attributes,
// where parsers would otherwise turn a raw line feed or tab into a space. A carriage return is
// always written as a character reference, since parsers fold a raw one into a line feed.
// Forbidden controls are dropped without notice. For example, a<b followed by a line feed becomes
// a&lt;b&#10; in an attribute, but a&lt;b and a raw line feed in element text.
void append_escaped(std::string& out, std::string_view text, bool in_attribute) {
    for (char ch : text) {
        // The unsigned copy matters: as a signed char, a UTF-8 byte of 0x80 or above would be
        // negative, pass the c < 0x20 test and be stripped.
        auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"':
                if (in_attribute) out += "&quot;";
                else out += ch;
                break;
            case '\n':
                if (in_attribute) out += "&#10;";
                else out += ch;
                break;
            case '\r': out += "&#13;"; break;
            case '\t':
                if (in_attribute) out += "&#9;";
                else out += ch;
                break;
            default:
                if (!forbidden_in_xml(c)) out += ch;
        }
    }
}

// Throws before anything is formatted when the date is not valid, such as a day 30 in February.
// Otherwise it writes year, month and day zero-padded to four, two and two digits with hyphens,
// which fits well within the 16-byte buffer.
std::string iso_date(const Date& date) {
    if (!date.ok()) throw std::invalid_argument("invalid date");
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buffer;
}

// Writes elements one per line, two blanks per level below the root.
class XmlWriter {
public:
    // Keeps only a reference, so the string must outlive the writer.
    explicit XmlWriter(std::string& out) : out_(out) {}

    // Each open must be paired with a close of the same name. close relies on the caller for both
    // the tag name and the depth.
    void open(std::string_view name, const Attributes& attributes = {}) {
        start_tag(name, attributes);
        out_ += ">\n";
        ++depth_;
    }

    // Depth drops before indenting so the end tag lines up with its start tag. The root's end tag
    // (back at depth 0) gets no newline, so the document ends right after it.
    void close(std::string_view name) {
        --depth_;
        indent();
        out_ += "</";
        out_ += name;
        out_ += ">";
        if (depth_ > 0) out_ += "\n";
    }

    // Empty text produces a self-closing element such as <cbc:StreetName/>. Callers that pass an
    // empty string therefore still emit the element rather than leaving it out.
    void leaf(std::string_view name, std::string_view text, const Attributes& attributes = {}) {
        start_tag(name, attributes);
        if (text.empty()) {
            out_ += "/>\n";
            return;
        }
        out_ += '>';
        append_escaped(out_, text, false);
        out_ += "</";
        out_ += name;
        out_ += ">\n";
    }

    void empty(std::string_view name) { leaf(name, ""); }

    // The text is copied without escaping.
    void comment(std::string_view text) {
        indent();
        out_ += "<!--";
        out_ += text;
        out_ += "-->\n";
    }

private:
    // Leaves the tag unterminated so that open can add > and leaf can add /> or content. Attribute
    // keys are written raw; only the values are escaped.
    void start_tag(std::string_view name, const Attributes& attributes) {
        indent();
        out_ += '<';
        out_ += name;
        for (const auto& [key, value] : attributes) {
            out_ += ' ';
            out_ += key;
            out_ += "=\"";
            append_escaped(out_, value, true);
            out_ += '"';
        }
    }

    // Two spaces per level; children of the root (depth 1) get two spaces.
    void indent() { out_.append(static_cast<size_t>(depth_) * 2, ' '); }

    std::string& out_;
    int depth_ = 0;
};

// Writes the value through to_fixed(2) and attaches the currency as an attribute, e.g.
// <cbc:TaxAmount currencyID="RON">12.50</cbc:TaxAmount>.
void amount(XmlWriter& w, std::string_view name, const UBLAmount& a) {
    w.leaf(name, a.value.to_fixed(2), {{"currencyID", a.currency_id}});
}

// A scheme without an id still appears, as an empty <cac:TaxScheme/>.
void tax_scheme(XmlWriter& w, const UBLTaxScheme& scheme) {
    if (!scheme.id) {
        w.empty("cac:TaxScheme");
        return;
    }
    w.open("cac:TaxScheme");
    w.leaf("cbc:ID", *scheme.id);
    w.close("cac:TaxScheme");
}

// Every address field is written even when empty (as a self-closing element). The country code
// comes from the enum through value_of.
void postal_address(XmlWriter& w, const UBLPostalAddress& address) {
    w.open("cac:PostalAddress");
    w.leaf("cbc:StreetName", address.street_name);
    w.leaf("cbc:CityName", address.city_name);
    w.leaf("cbc:CountrySubentity", address.country_subentity);
    w.open("cac:Country");
    w.leaf("cbc:IdentificationCode", value_of(address.country.identification_code));
    w.close("cac:Country");
    w.close("cac:PostalAddress");
}

void party_tax_scheme(XmlWriter& w, const UBLPartyTaxScheme& scheme) {
    w.open("cac:PartyTaxScheme");
    w.leaf("cbc:CompanyID", scheme.company_id);
    tax_scheme(w, scheme.tax_scheme);
    w.close("cac:PartyTaxScheme");
}

// An absent contact leaves out the whole cac:Contact element.
void contact(XmlWriter& w, const std::optional<UBLContact>& c) {
    if (!c) return;
    w.open("cac:Contact");
    w.leaf("cbc:Name", c->name);
    w.close("cac:Contact");
}

void legal_entity(XmlWriter& w, const UBLPartyLegalEntity& entity) {
    w.open("cac:PartyLegalEntity");
    w.leaf("cbc:RegistrationName", entity.registration_name);
    if (entity.company_id) w.leaf("cbc:CompanyID", *entity.company_id);
    w.close("cac:PartyLegalEntity");
}

// This check runs before anything of the party is written. When it throws, the partial document is
// discarded with to_xml's local string.
void supplier(XmlWriter& w, const UBLParty& party) {
    // The national system identifies the seller by this element; there is no file without it.
    if (!party.party_tax_scheme) throw std::invalid_argument("supplier party_tax_scheme is required");
    w.open("cac:AccountingSupplierParty");
    w.open("cac:Party");
    postal_address(w, party.postal_address);
    party_tax_scheme(w, *party.party_tax_scheme);
    legal_entity(w, party.party_legal_entity);
    contact(w, party.contact);
    w.close("cac:Party");
    w.close("cac:AccountingSupplierParty");
}

// Unlike the supplier, the customer may lack a tax scheme; the element is then omitted.
void customer(XmlWriter& w, const UBLParty& party) {
    w.open("cac:AccountingCustomerParty");
    w.open("cac:Party");
    postal_address(w, party.postal_address);
    if (party.party_tax_scheme) party_tax_scheme(w, *party.party_tax_scheme);
    legal_entity(w, party.party_legal_entity);
    contact(w, party.contact);
    w.close("cac:Party");
    w.close("cac:AccountingCustomerParty");
}

// Shared by the subtotal's cac:TaxCategory and the line's cac:ClassifiedTaxCategory; only the
// wrapping element name differs.
void tax_category(XmlWriter& w, std::string_view element, TaxCategoryCode code, const Decimal& percent,
                  const UBLTaxScheme& scheme) {
    w.open(element);
    w.leaf("cbc:ID", value_of(code));
    w.leaf("cbc:Percent", percent.to_fixed(2));
    tax_scheme(w, scheme);
    w.close(element);
}

// Subtotals appear in vector order. Each subtotal's scheme id is wrapped in a UBLTaxScheme so that
// tax_scheme applies the same empty-id handling.
void tax_total(XmlWriter& w, const UBLTaxTotal& total) {
    w.open("cac:TaxTotal");
    amount(w, "cbc:TaxAmount", total.tax_amount);
    for (const auto& sub : total.tax_subtotal) {
        w.open("cac:TaxSubtotal");
        amount(w, "cbc:TaxableAmount", sub.taxable_amount);
        amount(w, "cbc:TaxAmount", sub.tax_amount);
        tax_category(w, "cac:TaxCategory", sub.tax_category_code, sub.tax_category_percent,
                     UBLTaxScheme{sub.tax_scheme_id});
        w.close("cac:TaxSubtotal");
    }
    w.close("cac:TaxTotal");
}

// All six amounts are always written, in this order, zeros included.
void monetary_total(XmlWriter& w, const UBLLegalMonetaryTotal& total) {
    w.open("cac:LegalMonetaryTotal");
    amount(w, "cbc:LineExtensionAmount", total.line_extension_amount);
    amount(w, "cbc:TaxExclusiveAmount", total.tax_exclusive_amount);
    amount(w, "cbc:TaxInclusiveAmount", total.tax_inclusive_amount);
    amount(w, "cbc:PrepaidAmount", total.prepaid_amount);
    amount(w, "cbc:PayableRoundingAmount", total.payable_rounding_amount);
    amount(w, "cbc:PayableAmount", total.payable_amount);
    w.close("cac:LegalMonetaryTotal");
}

void invoice_line(XmlWriter& w, const UBLInvoiceLine& line) {
    w.open("cac:InvoiceLine");
    w.leaf("cbc:ID", line.id);
    // The quantity takes two decimals, and the unit code comes from the enum through value_of.
    w.leaf("cbc:InvoicedQuantity", line.invoiced_quantity.value.to_fixed(2),
           {{"unitCode", std::string(value_of(line.invoiced_quantity.unit_code))}});
    amount(w, "cbc:LineExtensionAmount", line.line_extension_amount);
    w.open("cac:Item");
    if (line.item.description) w.leaf("cbc:Description", *line.item.description);
    w.leaf("cbc:Name", line.item.name);
    const auto& category = line.item.classified_tax_category;
    tax_category(w, "cac:ClassifiedTaxCategory", category.id, category.percent, category.tax_scheme);
    w.close("cac:Item");
    w.open("cac:Price");
    const auto& price = line.price.price_amount;
    // The unit price keeps four decimals, more than the two used for amounts.
    w.leaf("cbc:PriceAmount", price.value.to_fixed(4), {{"currencyID", price.currency_id}});
    w.close("cac:Price");
    w.close("cac:InvoiceLine");
}

}  // namespace

// An empty callback is replaced by one that writes to std::cerr, so error_log_ can always be
// called.
UBLInvoiceGenerator::UBLInvoiceGenerator(ErrorLog error_log) : error_log_(std::move(error_log)) {
    if (!error_log_) error_log_ = [](const std::string& message) { std::cerr << message << std::endl; };
}

// Throws std::invalid_argument on a missing number or currency, an invalid date or a supplier
// without a tax scheme. It returns the whole document as one string.
std::string UBLInvoiceGenerator::to_xml(const UBLInvoice& invoice) {
    if (invoice.invoice_number.empty()) throw std::invalid_argument("invoice_number is required");
    if (invoice.document_currency_code.empty()) throw std::invalid_argument("document_currency_code is required");

    std::string out;
    // Only a capacity hint: 4096 bytes plus 700 per line, e.g. 3 lines reserve 6196 bytes. Longer
    // output still grows the string.
    out.reserve(4096 + invoice.invoice_lines.size() * 700);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    XmlWriter w(out);
    w.open("Invoice", {
                          {"xmlns", std::string(UBLNamespace::INVOICE)},
                          {"xmlns:cbc", std::string(UBLNamespace::CBC)},
                          {"xmlns:cac", std::string(UBLNamespace::CAC)},
                          {"xmlns:ns4", std::string(UBLNamespace::EXT)},
                          {"xmlns:xsi", std::string(UBLNamespace::XSI)},
                          {"xsi:schemaLocation", std::string(ANAF_SCHEMA_LOCATION)},
                      });
    w.leaf("cbc:CustomizationID", CIUS_RO_VERSION);
    w.leaf("cbc:ID", invoice.invoice_number);
    w.leaf("cbc:IssueDate", iso_date(invoice.issue_date));
    if (invoice.due_date) w.leaf("cbc:DueDate", iso_date(*invoice.due_date));
    w.leaf("cbc:InvoiceTypeCode", value_of(invoice.invoice_type_code));
    w.leaf("cbc:DocumentCurrencyCode", invoice.document_currency_code);
    if (invoice.tax_currency_code) w.leaf("cbc:TaxCurrencyCode", *invoice.tax_currency_code);
    if (invoice.billing_reference) {
        const auto& ref = invoice.billing_reference->invoice_document_reference;
        w.open("cac:BillingReference");
        w.open("cac:InvoiceDocumentReference");
        w.leaf("cbc:ID", ref.id);
        w.leaf("cbc:IssueDate", iso_date(ref.issue_date));
        w.close("cac:InvoiceDocumentReference");
        w.close("cac:BillingReference");
    }
    supplier(w, invoice.accounting_supplier_party);
    customer(w, invoice.accounting_customer_party);
    if (invoice.payment_means) {
        w.open("cac:PaymentMeans");
        w.leaf("cbc:PaymentMeansCode", invoice.payment_means->payment_means_code);
        w.open("cac:PayeeFinancialAccount");
        w.leaf("cbc:ID", invoice.payment_means->payee_financial_account.id);
        w.close("cac:PayeeFinancialAccount");
        w.close("cac:PaymentMeans");
    }
    if (invoice.tax_total) tax_total(w, *invoice.tax_total);
    // The second TaxTotal, used when tax_currency_tax_total is set, goes through the same writer
    // right after the first.
    if (invoice.tax_currency_tax_total) tax_total(w, *invoice.tax_currency_tax_total);
    if (invoice.legal_monetary_total) monetary_total(w, *invoice.legal_monetary_total);
    for (const auto& line : invoice.invoice_lines) invoice_line(w, line);
    // The comment sits inside the root, just before its end tag.
    w.comment(ANAF_XML_COMMENT);
    w.close("Invoice");
    return out;
}

// Returns true only after the whole text is written and the close succeeded. to_xml runs before
// the file is opened, so a generation error leaves any existing file at the path untouched. opened
// stays false in that case, and removal is skipped.
bool UBLInvoiceGenerator::generate(const UBLInvoice& invoice, const std::filesystem::path& output_path) const {
    bool opened = false;
    try {
        std::string xml = to_xml(invoice);
        std::ofstream file(output_path, std::ios::binary | std::ios::trunc);
        if (!file) throw std::runtime_error("cannot open " + output_path.string() + " for writing");
        opened = true;
        file.write(xml.data(), static_cast<std::streamsize>(xml.size()));
        // Write errors may only surface when the buffer is flushed on close, so the stream state
        // is checked again afterwards.
        file.close();
        if (!file) throw std::runtime_error("cannot write " + output_path.string());
        return true;
    } catch (const std::exception& e) {
        // A half-written file must not pass for an invoice.
        std::error_code ignored;
        // The error_code overloads keep cleanup from throwing inside the handler. Only a regular
        // file is removed.
        if (opened && std::filesystem::is_regular_file(output_path, ignored))
            std::filesystem::remove(output_path, ignored);
        error_log_(std::string("Error generating UBL invoice: ") + e.what());
        return false;
    }
}

}  // namespace efactura
