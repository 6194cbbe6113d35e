/*
 * Checks the UBL invoice XML generator. WritesTheFixedFileShapeByteForByte compares a whole small
 * invoice with a fixed expected file. The other tests search to_xml output for exact fragments, so
 * they check the order, indentation and escaping of optional elements. They also cover the decimal
 * places and rounding of each kind of number, and the extra RON tax total for invoices in another
 * currency. generate returns false, logs exactly one line and leaves no file when writing or
 * validation fails. The last test walks every line to check two-blank indentation per nesting
 * level.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/files.h"
#include "efactura/constants.h"
#include "efactura/generator.h"
#include "support/temp_dir.h"
#include "unit/efactura/sample_invoices.h"

using namespace efactura;
using std::chrono::year;

namespace {

using quorvel::testing::read_file;

// One line of 10 at 100 gives 1000.00, and the default 19% standard rate gives 190.00 tax and
// 1190.00 payable, as in the expected file. The empty contact name and customer street are written
// as empty elements, and the customer has no tax scheme, so its PartyTaxScheme is absent.
// calculate_totals fills the totals that the expected file contains.
UBLInvoice small_invoice() {
    UBLInvoice invoice;
    invoice.invoice_number = "F-1";
    invoice.issue_date = year{2024} / 1 / 5;
    invoice.accounting_supplier_party.postal_address = {"Str. A 1", "Cluj-Napoca", "RO-CJ", {}};
    invoice.accounting_supplier_party.party_tax_scheme = UBLPartyTaxScheme{"RO123", {}};
    invoice.accounting_supplier_party.party_legal_entity.registration_name = "Firma SRL";
    invoice.accounting_supplier_party.contact = UBLContact{""};
    invoice.accounting_customer_party.postal_address = {"", "Unknown", "RO-BC", {}};
    invoice.accounting_customer_party.party_legal_entity.registration_name = "Client";
    invoice.add_invoice_line("Servicii", Decimal(10), Decimal(100));
    invoice.calculate_totals();
    return invoice;
}

// The root element with the UBL namespaces; the namespace names come from the library's constants.
const std::string kRootOpen =
    "<Invoice xmlns=\"" + std::string(UBLNamespace::INVOICE) + "\" xmlns:cbc=\"" + std::string(UBLNamespace::CBC) +
    "\" xmlns:cac=\"" + std::string(UBLNamespace::CAC) + "\" xmlns:ns4=\"" + std::string(UBLNamespace::EXT) +
    "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"" +
    std::string(UBLNamespace::INVOICE) + " http://docs.oasis-open.org/ubl/os-UBL-2.1/xsd/maindoc/UBL-Invoice-2.1.xsd\">";

// Every byte of this file is fixed: declaration, attribute order, indentation, empty-element
// tags, the closing comment and no line break after the root end tag.
const std::string kSmallInvoiceXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + kRootOpen + R"(
  <cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:efactura.mfinante.ro:CIUS-RO:1.0.1</cbc:CustomizationID>
  <cbc:ID>F-1</cbc:ID>
  <cbc:IssueDate>2024-01-05</cbc:IssueDate>
  <cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>
  <cbc:DocumentCurrencyCode>RON</cbc:DocumentCurrencyCode>
  <cac:AccountingSupplierParty>
    <cac:Party>
      <cac:PostalAddress>
        <cbc:StreetName>Str. A 1</cbc:StreetName>
        <cbc:CityName>Cluj-Napoca</cbc:CityName>
        <cbc:CountrySubentity>RO-CJ</cbc:CountrySubentity>
        <cac:Country>
          <cbc:IdentificationCode>RO</cbc:IdentificationCode>
        </cac:Country>
      </cac:PostalAddress>
      <cac:PartyTaxScheme>
        <cbc:CompanyID>RO123</cbc:CompanyID>
        <cac:TaxScheme>
          <cbc:ID>VAT</cbc:ID>
        </cac:TaxScheme>
      </cac:PartyTaxScheme>
      <cac:PartyLegalEntity>
        <cbc:RegistrationName>Firma SRL</cbc:RegistrationName>
      </cac:PartyLegalEntity>
      <cac:Contact>
        <cbc:Name/>
      </cac:Contact>
    </cac:Party>
  </cac:AccountingSupplierParty>
  <cac:AccountingCustomerParty>
    <cac:Party>
      <cac:PostalAddress>
        <cbc:StreetName/>
        <cbc:CityName>Unknown</cbc:CityName>
        <cbc:CountrySubentity>RO-BC</cbc:CountrySubentity>
        <cac:Country>
          <cbc:IdentificationCode>RO</cbc:IdentificationCode>
        </cac:Country>
      </cac:PostalAddress>
      <cac:PartyLegalEntity>
        <cbc:RegistrationName>Client</cbc:RegistrationName>
      </cac:PartyLegalEntity>
    </cac:Party>
  </cac:AccountingCustomerParty>
  <cac:TaxTotal>
    <cbc:TaxAmount currencyID="RON">190.00</cbc:TaxAmount>
    <cac:TaxSubtotal>
      <cbc:TaxableAmount currencyID="RON">1000.00</cbc:TaxableAmount>
      <cbc:TaxAmount currencyID="RON">190.00</cbc:TaxAmount>
      <cac:TaxCategory>
        <cbc:ID>S</cbc:ID>
        <cbc:Percent>19.00</cbc:Percent>
        <cac:TaxScheme>
          <cbc:ID>VAT</cbc:ID>
        </cac:TaxScheme>
      </cac:TaxCategory>
    </cac:TaxSubtotal>
  </cac:TaxTotal>
  <cac:LegalMonetaryTotal>
    <cbc:LineExtensionAmount currencyID="RON">1000.00</cbc:LineExtensionAmount>
    <cbc:TaxExclusiveAmount currencyID="RON">1000.00</cbc:TaxExclusiveAmount>
    <cbc:TaxInclusiveAmount currencyID="RON">1190.00</cbc:TaxInclusiveAmount>
    <cbc:PrepaidAmount currencyID="RON">0.00</cbc:PrepaidAmount>
    <cbc:PayableRoundingAmount currencyID="RON">0.00</cbc:PayableRoundingAmount>
    <cbc:PayableAmount currencyID="RON">1190.00</cbc:PayableAmount>
  </cac:LegalMonetaryTotal>
  <cac:InvoiceLine>
    <cbc:ID>1</cbc:ID>
    <cbc:InvoicedQuantity unitCode="C62">10.00</cbc:InvoicedQuantity>
    <cbc:LineExtensionAmount currencyID="RON">1000.00</cbc:LineExtensionAmount>
    <cac:Item>
      <cbc:Name>Servicii</cbc:Name>
      <cac:ClassifiedTaxCategory>
        <cbc:ID>S</cbc:ID>
        <cbc:Percent>19.00</cbc:Percent>
        <cac:TaxScheme>
          <cbc:ID>VAT</cbc:ID>
        </cac:TaxScheme>
      </cac:ClassifiedTaxCategory>
    </cac:Item>
    <cac:Price>
      <cbc:PriceAmount currencyID="RON">100.0000</cbc:PriceAmount>
    </cac:Price>
  </cac:InvoiceLine>
  <!--XML generat cu aplicatia simplificata ANAF ver.1.0.7-->
</Invoice>)";

// A plain substring test; each fragment includes its indentation and line breaks, so it also
// checks position and order.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(UBLInvoiceGeneratorTest, WritesTheFixedFileShapeByteForByte) {
    quorvel::testing::TempDir dir;
    auto path = dir.path() / "F-1.xml";
    // generate writes the file and reports success as true; the content must then match
    // kSmallInvoiceXml exactly.
    ASSERT_TRUE(UBLInvoiceGenerator().generate(small_invoice(), path));
    EXPECT_EQ(read_file(path), kSmallInvoiceXml);
}

TEST(UBLInvoiceGeneratorTest, OptionalElementsAppearOnlyWhenSet) {
    auto invoice = small_invoice();
    // Each field set here adds an element in a fixed place. DueDate goes after IssueDate,
    // BillingReference between DocumentCurrencyCode and the supplier, and the customer's tax
    // scheme after its address. The legal-entity CompanyID goes after RegistrationName, and
    // PaymentMeans between the customer and TaxTotal.
    invoice.due_date = year{2024} / 2 / 4;
    invoice.billing_reference = UBLBillingReference{{"F-0", year{2023} / 12 / 31}};
    invoice.accounting_customer_party.party_tax_scheme = UBLPartyTaxScheme{"RO999", {}};
    invoice.accounting_customer_party.party_legal_entity.company_id = "RO999";
    invoice.accounting_customer_party.contact = UBLContact{"Dan"};
    invoice.payment_means = UBLPaymentMeans{{"RO49AAAA1B31007593840000"}};
    std::string xml = UBLInvoiceGenerator::to_xml(invoice);

    EXPECT_TRUE(contains(xml, "  <cbc:IssueDate>2024-01-05</cbc:IssueDate>\n  <cbc:DueDate>2024-02-04</cbc:DueDate>\n"));
    EXPECT_TRUE(contains(xml,
                         "  <cbc:DocumentCurrencyCode>RON</cbc:DocumentCurrencyCode>\n"
                         "  <cac:BillingReference>\n"
                         "    <cac:InvoiceDocumentReference>\n"
                         "      <cbc:ID>F-0</cbc:ID>\n"
                         "      <cbc:IssueDate>2023-12-31</cbc:IssueDate>\n"
                         "    </cac:InvoiceDocumentReference>\n"
                         "  </cac:BillingReference>\n"
                         "  <cac:AccountingSupplierParty>\n"));
    EXPECT_TRUE(contains(xml,
                         "      </cac:PostalAddress>\n"
                         "      <cac:PartyTaxScheme>\n"
                         "        <cbc:CompanyID>RO999</cbc:CompanyID>\n"));
    EXPECT_TRUE(contains(xml,
                         "        <cbc:RegistrationName>Client</cbc:RegistrationName>\n"
                         "        <cbc:CompanyID>RO999</cbc:CompanyID>\n"
                         "      </cac:PartyLegalEntity>\n"
                         "      <cac:Contact>\n"
                         "        <cbc:Name>Dan</cbc:Name>\n"));
    EXPECT_TRUE(contains(xml,
                         "  </cac:AccountingCustomerParty>\n"
                         "  <cac:PaymentMeans>\n"
                         "    <cbc:PaymentMeansCode>30</cbc:PaymentMeansCode>\n"
                         "    <cac:PayeeFinancialAccount>\n"
                         "      <cbc:ID>RO49AAAA1B31007593840000</cbc:ID>\n"
                         "    </cac:PayeeFinancialAccount>\n"
                         "  </cac:PaymentMeans>\n"
                         "  <cac:TaxTotal>\n"));
}

TEST(UBLInvoiceGeneratorTest, TaxCurrencyFollowsTheDocumentCurrencyAndGetsItsOwnTaxTotal) {
    const std::string xml = UBLInvoiceGenerator::to_xml(sample_invoices::issued_in_eur());
    // A EUR invoice declares RON as its tax currency and gets a second TaxTotal holding only the
    // RON tax amount. That total follows the EUR one and comes before LegalMonetaryTotal.
    EXPECT_TRUE(contains(xml,
                         "  <cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>\n"
                         "  <cbc:TaxCurrencyCode>RON</cbc:TaxCurrencyCode>\n"
                         "  <cac:AccountingSupplierParty>\n"));
    EXPECT_TRUE(contains(xml,
                         "    </cac:TaxSubtotal>\n"
                         "  </cac:TaxTotal>\n"
                         "  <cac:TaxTotal>\n"
                         "    <cbc:TaxAmount currencyID=\"RON\">472.65</cbc:TaxAmount>\n"
                         "  </cac:TaxTotal>\n"
                         "  <cac:LegalMonetaryTotal>\n"))
        << xml;
    EXPECT_TRUE(contains(xml, "<cbc:TaxAmount currencyID=\"EUR\">95.00</cbc:TaxAmount>")) << xml;
}

TEST(UBLInvoiceGeneratorTest, ItemDescriptionPrecedesItsName) {
    auto invoice = small_invoice();
    invoice.invoice_lines.front().item.description = "A longer text & more";
    const std::string xml = UBLInvoiceGenerator::to_xml(invoice);
    // Description is written before Name, with "&" escaped.
    EXPECT_TRUE(contains(xml, "      <cbc:Description>A longer text &amp; more</cbc:Description>\n      <cbc:Name>"))
        << xml;
    EXPECT_FALSE(contains(UBLInvoiceGenerator::to_xml(small_invoice()), "cbc:Description"));
}

TEST(UBLInvoiceGeneratorTest, WithoutTotalsNoTotalElements) {
    auto invoice = small_invoice();
    // With both totals cleared, no total elements are written and the first InvoiceLine follows
    // the customer directly.
    invoice.tax_total.reset();
    invoice.legal_monetary_total.reset();
    std::string xml = UBLInvoiceGenerator::to_xml(invoice);
    EXPECT_FALSE(contains(xml, "TaxTotal"));
    EXPECT_FALSE(contains(xml, "LegalMonetaryTotal"));
    EXPECT_TRUE(contains(xml, "  </cac:AccountingCustomerParty>\n  <cac:InvoiceLine>\n"));
}

TEST(UBLInvoiceGeneratorTest, NonVatPayerSupplierDeclaresItsFiscalCodeUnderNoTaxScheme) {
    std::string xml = UBLInvoiceGenerator::to_xml(sample_invoices::non_vat_payer());
    // A supplier that is not a VAT payer gets an empty TaxScheme element under its PartyTaxScheme.
    // Its fiscal code, without an "RO" prefix, is repeated in PartyLegalEntity, and its lines use
    // category Z at 0.00.
    EXPECT_TRUE(contains(xml,
                         "      <cac:PartyTaxScheme>\n"
                         "        <cbc:CompanyID>12345674</cbc:CompanyID>\n"
                         "        <cac:TaxScheme/>\n"
                         "      </cac:PartyTaxScheme>\n"
                         "      <cac:PartyLegalEntity>\n"
                         "        <cbc:RegistrationName>Ion Popescu PFA</cbc:RegistrationName>\n"
                         "        <cbc:CompanyID>12345674</cbc:CompanyID>\n"
                         "      </cac:PartyLegalEntity>\n"));
    EXPECT_TRUE(contains(xml, "<cbc:ID>Z</cbc:ID>\n        <cbc:Percent>0.00</cbc:Percent>"));
}

TEST(UBLInvoiceGeneratorTest, NumbersHaveFixedDecimalsAndNegativeSign) {
    auto invoice = sample_invoices::storno();
    std::string xml = UBLInvoiceGenerator::to_xml(invoice);
    // A storno keeps a positive price but writes a negative quantity and negative amounts, with
    // the sign before the digits.
    EXPECT_TRUE(contains(xml, R"(<cbc:InvoicedQuantity unitCode="HUR">-10.00</cbc:InvoicedQuantity>)"));
    EXPECT_TRUE(contains(xml, R"(<cbc:LineExtensionAmount currencyID="RON">-1500.00</cbc:LineExtensionAmount>)"));
    EXPECT_TRUE(contains(xml, R"(<cbc:PriceAmount currencyID="RON">150.0000</cbc:PriceAmount>)"));
    EXPECT_TRUE(contains(xml, R"(<cbc:TaxInclusiveAmount currencyID="RON">-2737.00</cbc:TaxInclusiveAmount>)"));

    UBLInvoice priced = small_invoice();
    priced.invoice_lines.clear();
    // Quantities get two places, prices four and percentages two, with ties to even. 1.005 becomes
    // 1.00 and 248.76505 becomes 248.7650, since the digit kept is even (0), and 5.5 is written as
    // 5.50.
    priced.add_invoice_line("x", Decimal::parse("1.005"), Decimal::parse("248.76505"), UnitCode::HOUR,
                            Decimal::parse("5.5"));
    xml = UBLInvoiceGenerator::to_xml(priced);
    EXPECT_TRUE(contains(xml, R"(<cbc:InvoicedQuantity unitCode="HUR">1.00</cbc:InvoicedQuantity>)"));
    EXPECT_TRUE(contains(xml, R"(<cbc:PriceAmount currencyID="RON">248.7650</cbc:PriceAmount>)"));
    EXPECT_TRUE(contains(xml, "<cbc:Percent>5.50</cbc:Percent>"));
}

TEST(UBLInvoiceGeneratorTest, TextIsEscaped) {
    auto invoice = small_invoice();
    invoice.invoice_lines[0].item.name = "A & B <C> \"D\" 'E' ăîșțâ";
    invoice.accounting_customer_party.party_legal_entity.registration_name = "X\x01Y\tZ\rW";
    invoice.invoice_lines[0].line_extension_amount.currency_id = "R\"N&";
    std::string xml = UBLInvoiceGenerator::to_xml(invoice);
    // Element text escapes &, < and >, but leaves both quote marks and the UTF-8 diacritics as
    // they are.
    EXPECT_TRUE(contains(xml, "<cbc:Name>A &amp; B &lt;C&gt; \"D\" 'E' ăîșțâ</cbc:Name>"));
    // A control character XML cannot carry is dropped rather than making the file unreadable.
    EXPECT_TRUE(contains(xml, "<cbc:RegistrationName>XY\tZ&#13;W</cbc:RegistrationName>"));
    // Attribute values also escape the double quote.
    EXPECT_TRUE(contains(xml, R"(currencyID="R&quot;N&amp;")"));
}

TEST(UBLInvoiceGeneratorTest, FailureIsLoggedAndReportedAsFalse) {
    quorvel::testing::TempDir dir;
    struct Case {
        const char* name;
        UBLInvoice invoice;
        std::filesystem::path path;
        const char* detail;
    };
    auto no_number = small_invoice();
    no_number.invoice_number.clear();
    auto no_supplier_scheme = small_invoice();
    no_supplier_scheme.accounting_supplier_party.party_tax_scheme.reset();
    auto bad_date = small_invoice();
    bad_date.issue_date = year{2024} / 2 / 30;
    // Each failure has its own logged detail: a missing directory, an empty invoice number, a
    // supplier without a tax scheme, and 30 February, which is an invalid date.
    const Case cases[] = {
        {"unwritable path", small_invoice(), dir.path() / "missing" / "F-1.xml", "cannot open"},
        {"no invoice number", no_number, dir.path() / "a.xml", "invoice_number"},
        {"supplier without tax scheme", no_supplier_scheme, dir.path() / "b.xml", "party_tax_scheme"},
        {"impossible date", bad_date, dir.path() / "c.xml", "date"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> logged;
        UBLInvoiceGenerator generator([&](const std::string& line) { logged.push_back(line); });
        EXPECT_FALSE(generator.generate(c.invoice, c.path));
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_TRUE(logged[0].starts_with("Error generating UBL invoice: ")) << logged[0];
        EXPECT_TRUE(contains(logged[0], c.detail)) << logged[0];
        // Validation failures write nothing either: no partial file exists at the path.
        EXPECT_FALSE(std::filesystem::exists(c.path));
    }
}

TEST(UBLInvoiceGeneratorTest, EveryLineIsIndentedByTwoBlanksPerLevelAndNoneIsBlank) {
    std::string xml = UBLInvoiceGenerator::to_xml(sample_invoices::mixed_rates());
    std::istringstream lines(xml);
    std::string line;
    int depth = 0;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        SCOPED_TRACE(line);
        // No line may be empty or all blanks.
        ASSERT_FALSE(line.find_first_not_of(' ') == std::string::npos);
        // The XML declaration sits outside the element tree, so its indentation is not checked.
        if (number == 1) continue;
        size_t indent = line.find_first_not_of(' ');
        bool closing = line.compare(indent, 2, "</") == 0;
        // A closing tag is checked at the depth of the element it closes, so the depth drops
        // before the check.
        if (closing) --depth;
        EXPECT_EQ(indent, static_cast<size_t>(depth) * 2);
        // Only a start tag alone on its line opens a level. A line that holds its end tag too, an
        // empty-element tag and a comment leave the depth unchanged.
        bool opens = !closing && line.back() == '>' && line.find("</") == std::string::npos &&
                     !line.ends_with("/>") && !line.ends_with("-->");
        if (opens) ++depth;
    }
    EXPECT_EQ(depth, 0);
    // The closing comment sits at depth one, and the file ends at "</Invoice>" with no final line
    // break.
    EXPECT_TRUE(xml.ends_with("  <!--XML generat cu aplicatia simplificata ANAF ver.1.0.7-->\n</Invoice>"));
}
