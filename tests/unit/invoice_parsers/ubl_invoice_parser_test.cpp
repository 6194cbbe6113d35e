/*
 * Tests UBLInvoiceParser::parse_content, which reads a UBL invoice's number, document currency and
 * tax-inclusive total, together with a hash of the raw content. Inputs come from three sources:
 * the invoice helper, which wraps child elements in an Invoice root declaring the three UBL
 * namespaces; the efactura generator; and a corpus of sample files on disk with JSON expectations.
 * Successful reads compare the extracted fields. Malformed or incomplete documents must throw
 * InvalidValueError with either a fixed message or a fixed prefix followed by the cause.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/files.h"
#include "adapters/invoice_parsers/ubl_invoice_parser.h"
#include "application/errors/errors.h"
#include "common/json.h"
#include "efactura/constants.h"
#include "efactura/generator.h"
#include "unit/efactura/sample_invoices.h"

using efactura::Decimal;
using quorvel::InvalidValueError;
using quorvel::UBLInvoiceParser;

namespace {

using quorvel::testing::read_file;

constexpr auto kInvoiceNs = efactura::UBLNamespace::INVOICE;
constexpr auto kCbcNs = efactura::UBLNamespace::CBC;
constexpr auto kCacNs = efactura::UBLNamespace::CAC;

// Children are inserted verbatim, so each caller decides the element order, the prefixes and
// whether the result is well formed.
std::string invoice(const std::string& children) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Invoice xmlns=\"" + std::string(kInvoiceNs) +
           "\" xmlns:cbc=\"" + std::string(kCbcNs) + "\" xmlns:cac=\"" + std::string(kCacNs) + "\">" + children +
           "</Invoice>";
}

// A minimal total block whose 1190.00 is the total most cases expect.
const std::string kTotals =
    "<cac:LegalMonetaryTotal><cbc:TaxInclusiveAmount currencyID=\"RON\">1190.00</cbc:TaxInclusiveAmount>"
    "</cac:LegalMonetaryTotal>";

}  // namespace

TEST(UBLInvoiceParserTest, HashIsSha256OfTheExactBytes) {
    // Fixed digests for "abc" and for empty input pin the algorithm. Two contents differing only
    // by a trailing newline must hash differently, so the hash covers the bytes and not the parsed
    // document.
    EXPECT_EQ(UBLInvoiceParser::compute_xml_hash("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(UBLInvoiceParser::compute_xml_hash(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    std::string content = invoice("<cbc:ID>F-1</cbc:ID><cbc:DocumentCurrencyCode>RON</cbc:DocumentCurrencyCode>" + kTotals);
    EXPECT_NE(UBLInvoiceParser().parse_content(content).xml_hash,
              UBLInvoiceParser().parse_content(content + "\n").xml_hash);
}

TEST(UBLInvoiceParserTest, ReadsBackWhatTheWriterWrote) {
    // Lines of 10 × 100 = 1000 give a tax-inclusive total of 1190.00, which the parser must read
    // back from the generator's own XML.
    auto model = sample_invoices::base("F-1", sample_invoices::vat_payer_supplier(), sample_invoices::customer());
    model.add_invoice_line("Servicii", Decimal(10), Decimal(100));
    model.calculate_totals();
    std::string xml = efactura::UBLInvoiceGenerator::to_xml(model);

    auto parsed = UBLInvoiceParser().parse_content(xml);
    EXPECT_EQ(parsed.invoice_number, "F-1");
    EXPECT_EQ(parsed.currency, "RON");
    EXPECT_EQ(parsed.total_amount, Decimal::parse("1190.00"));
    EXPECT_EQ(parsed.xml_hash, UBLInvoiceParser::compute_xml_hash(xml));
}

TEST(UBLInvoiceParserTest, TakesOnlyTheRootsOwnChildrenWhateverTheirPrefix) {
    struct Case {
        const char* name;
        std::string xml;
        const char* number;
        const char* currency;
        const char* total;
    };
    // Values are trimmed, and only the root's direct children count, so IDs inside parties or
    // lines are passed over and the first root-level ID wins (F-2, not F-3). Elements are matched
    // by namespace URI rather than by prefix, including a default namespace redeclared on one
    // element. An ID in a foreign namespace, comments and the XML declaration are all ignored.
    const Case cases[] = {
        {"blanks around values",
         invoice("<cbc:ID>\n  F-1 </cbc:ID><cbc:DocumentCurrencyCode> EUR\n</cbc:DocumentCurrencyCode>"
                 "<cac:LegalMonetaryTotal><cbc:TaxInclusiveAmount> -12.5 </cbc:TaxInclusiveAmount></cac:LegalMonetaryTotal>"),
         "F-1", "EUR", "-12.5"},
        {"line and party ids come first in the file",
         invoice("<cac:AccountingSupplierParty><cbc:ID>SUPPLIER</cbc:ID></cac:AccountingSupplierParty>"
                 "<cac:InvoiceLine><cbc:ID>1</cbc:ID></cac:InvoiceLine>"
                 "<cbc:ID>F-2</cbc:ID><cbc:ID>F-3</cbc:ID><cbc:DocumentCurrencyCode>RON</cbc:DocumentCurrencyCode>" +
                 kTotals),
         "F-2", "RON", "1190"},
        {"other prefixes for the same namespaces",
         "<inv:Invoice xmlns:inv=\"" + std::string(kInvoiceNs) + "\" xmlns:b=\"" + std::string(kCbcNs) + "\">" +
             "<b:ID>F-4</b:ID><b:DocumentCurrencyCode>RON</b:DocumentCurrencyCode>" +
             "<a:LegalMonetaryTotal xmlns:a=\"" + std::string(kCacNs) + "\">" +
             "<TaxInclusiveAmount xmlns=\"" + std::string(kCbcNs) + "\">7</TaxInclusiveAmount>" +
             "</a:LegalMonetaryTotal></inv:Invoice>",
         "F-4", "RON", "7"},
        {"an ID of another namespace is not the invoice number",
         invoice(R"(<x:ID xmlns:x="urn:example">WRONG</x:ID><cbc:ID>F-5</cbc:ID><cbc:DocumentCurrencyCode>RON</cbc:DocumentCurrencyCode>)" +
                 kTotals),
         "F-5", "RON", "1190"},
        {"comments and declarations around the root",
         "<?xml version=\"1.0\"?>\n<!-- exported -->\n" +
             invoice("<!-- no --><cbc:ID>F-6</cbc:ID><cbc:DocumentCurrencyCode>RON</cbc:DocumentCurrencyCode>" + kTotals),
         "F-6", "RON", "1190"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = UBLInvoiceParser().parse_content(c.xml);
        EXPECT_EQ(parsed.invoice_number, c.number);
        EXPECT_EQ(parsed.currency, c.currency);
        // Totals compare as decimals, so "1190" must equal the document's 1190.00.
        EXPECT_EQ(parsed.total_amount, Decimal::parse(c.total));
    }
}

TEST(UBLInvoiceParserTest, BadFormsFailWithTheirMessages) {
    const std::string id = "<cbc:ID>F-1</cbc:ID>";
    const std::string currency = "<cbc:DocumentCurrencyCode>RON</cbc:DocumentCurrencyCode>";
    struct Case {
        const char* name;
        std::string xml;
        std::string message;  // the whole message, or its start when it ends with ": "
    };
    // An empty or blank element counts as missing. A TaxInclusiveAmount is found only as a direct
    // child of LegalMonetaryTotal, not under TaxTotal or a nested element. Amounts need a dot as
    // the decimal mark.
    const Case cases[] = {
        {"not XML", "this is not xml", "Invalid XML: "},
        {"unclosed element", invoice(id + currency + "<cac:LegalMonetaryTotal>"), "Invalid XML: "},
        {"empty content", "", "Invalid XML: "},
        {"two roots", invoice(id + currency + kTotals) + "<Invoice/>", "Invalid XML: more than one root element"},
        {"only blanks", " \n ", "Invalid XML: no root element"},
        {"text before the root", "junk" + invoice(id + currency + kTotals), "Invalid XML: text outside the root element"},
        {"text after the root", invoice(id + currency + kTotals) + "junk", "Invalid XML: text outside the root element"},
        {"error report without invoice id",
         R"(<header xmlns="mfp:anaf:dgti:efactura:mesajEroriFactuta:v1"><Error errorMessage="E: schema"/></header>)",
         "Invoice number (cbc:ID) not found in XML"},
        {"id only inside a line", invoice("<cac:InvoiceLine><cbc:ID>1</cbc:ID></cac:InvoiceLine>" + currency + kTotals),
         "Invoice number (cbc:ID) not found in XML"},
        {"empty id", invoice("<cbc:ID>  </cbc:ID>" + currency + kTotals), "Invoice number (cbc:ID) not found in XML"},
        {"no currency", invoice(id + kTotals), "Currency (cbc:DocumentCurrencyCode) not found in XML"},
        {"empty currency", invoice(id + "<cbc:DocumentCurrencyCode/>" + kTotals),
         "Currency (cbc:DocumentCurrencyCode) not found in XML"},
        {"no monetary total", invoice(id + currency), "LegalMonetaryTotal not found in XML"},
        {"total inside another element",
         invoice(id + currency + "<cac:TaxTotal><cbc:TaxInclusiveAmount>5</cbc:TaxInclusiveAmount></cac:TaxTotal>" +
                 "<cac:LegalMonetaryTotal><cac:X><cbc:TaxInclusiveAmount>5</cbc:TaxInclusiveAmount></cac:X></cac:LegalMonetaryTotal>"),
         "TaxInclusiveAmount not found in XML"},
        {"comma as decimal mark",
         invoice(id + currency + "<cac:LegalMonetaryTotal><cbc:TaxInclusiveAmount>12,50</cbc:TaxInclusiveAmount></cac:LegalMonetaryTotal>"),
         "Invalid total amount: "},
        {"words for a total",
         invoice(id + currency + "<cac:LegalMonetaryTotal><cbc:TaxInclusiveAmount>twelve</cbc:TaxInclusiveAmount></cac:LegalMonetaryTotal>"),
         "Invalid total amount: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An exception of another type is not caught here and fails the test on its own.
        try {
            UBLInvoiceParser().parse_content(c.xml);
            ADD_FAILURE() << "no error";
        } catch (const InvalidValueError& e) {
            std::string message = e.what();
            // A prefix expectation also requires some text after it, so the cause must be named.
            if (c.message.ends_with(": ")) {
                EXPECT_TRUE(message.starts_with(c.message)) << message;
                EXPECT_GT(message.size(), c.message.size()) << "the cause is named";
            } else {
                EXPECT_EQ(message, c.message);
            }
        }
    }
}

TEST(UBLInvoiceParserTest, ReadsEveryCorpusSampleToItsExpectedValues) {
    const std::filesystem::path corpus = QUORVEL_SOURCE_DIR "/../shared/corpus/efactura";
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
    int samples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (entry.path().extension() != ".xml") continue;
        auto expected_path = entry.path();
        expected_path.replace_extension(".expected.json");
        // Files other than .xml, and XML files without a matching .expected.json, are skipped.
        if (!std::filesystem::exists(expected_path)) continue;
        SCOPED_TRACE(entry.path().filename().string());
        auto expected = quorvel::json::parse(read_file(expected_path));

        auto parsed = UBLInvoiceParser().parse_content(read_file(entry.path()));
        EXPECT_EQ(parsed.invoice_number, expected["invoice_number"].get<std::string>());
        EXPECT_EQ(parsed.currency, expected["currency"].get<std::string>());
        EXPECT_EQ(parsed.total_amount, Decimal::parse(expected["total_amount"].get<std::string>()));
        // The stored hash must match too, so any change to a sample's bytes needs its expectation
        // updated.
        EXPECT_EQ(parsed.xml_hash, expected["xml_hash"].get<std::string>());
        ++samples;
    }
    // Fails when no sample was checked, instead of passing on an empty or unmatched corpus.
    EXPECT_GT(samples, 0);
}
