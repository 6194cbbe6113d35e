/*
 * Checks how an application Invoice, with its business, client and bank account, is mapped by
 * UBLInvoiceFileGenerator::to_ubl into the efactura UBL model and then rendered to XML by
 * efactura::UBLInvoiceGenerator::to_xml. Most tests build invoices from the fixture helpers,
 * render them through xml_of and look for exact fragments, using section to narrow the search to
 * one element. Others inspect the UBL model directly, ask missing_data for the message that blocks
 * generation, or call generate and check that a refused invoice leaves no file behind. The last
 * test writes one file per invoice shape and runs an external validator script over them all,
 * skipping when the script or a Java runtime is absent.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/wait.h>

#include "adapters/invoice_generators/ubl/ubl_invoice_file_generator.h"
#include "efactura/generator.h"
#include "support/temp_dir.h"
#include "unit/invoice_generators/invoice_fixtures.h"

namespace {

using namespace quorvel;
using namespace invoice_fixtures;

// Renders through the same two steps whose output a written file must equal, as the IBAN test
// checks byte for byte, so fragments found here are what the file holds; the defaults are the
// fixture's business, client and account.
std::string xml_of(const Invoice& inv, const Business& b = vat_payer(), const Client& c = client(),
                   const BankAccount& a = account()) {
    return efactura::UBLInvoiceGenerator::to_xml(UBLInvoiceFileGenerator::to_ubl(inv, b, c, a));
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The text between the first <tag> after `from` and its closing tag.
std::string section(const std::string& xml, const std::string& tag) {
    // Only the bare opening tag is searched, so an element written with attributes is not found;
    // the span runs from the opening tag up to, but not including, the first closing tag after it.
    // An empty result when either tag is absent makes every later contains check on it fail.
    auto start = xml.find("<" + tag + ">");
    auto end = xml.find("</" + tag + ">", start);
    if (start == std::string::npos || end == std::string::npos) return "";
    return xml.substr(start, end - start);
}

TEST(UBLMapping, ConvertsLinePricesIntoTheInvoiceCurrency) {
    auto inv = invoice({InvoiceLineItem("Development", 10, 50, "hours", 0.19)});
    inv.client_currency = "EUR";
    inv.exchange_rate = 4.9753;
    const auto xml = xml_of(inv);
    // Prices are in EUR and the invoice in RON: 50 × 4.9753 = 248.765, written to four places as
    // 248.7650, and the line amount 10 × 248.765 = 2487.65 is written to two.
    EXPECT_TRUE(contains(xml, R"(<cbc:PriceAmount currencyID="RON">248.7650</cbc:PriceAmount>)")) << xml;
    EXPECT_TRUE(contains(xml, R"(<cbc:InvoicedQuantity unitCode="HUR">10.00</cbc:InvoicedQuantity>)")) << xml;
    EXPECT_TRUE(contains(xml, R"(<cbc:LineExtensionAmount currencyID="RON">2487.65</cbc:LineExtensionAmount>)"));
    // The client currency must not leak into the document; every currencyID is the invoice
    // currency.
    EXPECT_FALSE(contains(xml, "EUR")) << "everything is written in the invoice currency";

    inv.client_currency = "RON";  // same currencies: the stale rate must not convert
    // The rate 4.9753 is still set, yet the price stays 50.0000 because both currencies are now
    // RON.
    EXPECT_TRUE(contains(xml_of(inv), R"(<cbc:PriceAmount currencyID="RON">50.0000</cbc:PriceAmount>)"));
}

TEST(UBLMapping, InvoiceNotInRonDeclaresItsVatInRon) {
    // Prices in RON, issued in EUR: the lines' own VAT is the RON figure (10 x 33.335 = 333.35, VAT 63.34).
    auto inv = invoice({InvoiceLineItem("Development", 10, 33.335, "hours", 0.19)});
    // Invoice issued in EUR with RON prices, so the rate 0.2 converts from RON to EUR.
    inv.invoice_currency = "EUR";
    inv.exchange_rate = 0.2;
    const auto xml = xml_of(inv);
    // A document currency other than RON brings a TaxCurrencyCode of RON directly after it.
    EXPECT_TRUE(contains(xml, "  <cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>\n"
                              "  <cbc:TaxCurrencyCode>RON</cbc:TaxCurrencyCode>\n")) << xml;
    // A second TaxTotal carrying only the RON tax amount follows the document-currency one and
    // sits just before LegalMonetaryTotal; 333.35 × 0.19 = 63.3365 rounds to 63.34.
    EXPECT_TRUE(contains(xml, "  </cac:TaxTotal>\n"
                              "  <cac:TaxTotal>\n"
                              "    <cbc:TaxAmount currencyID=\"RON\">63.34</cbc:TaxAmount>\n"
                              "  </cac:TaxTotal>\n"
                              "  <cac:LegalMonetaryTotal>\n")) << xml;
    // 33.335 RON × 0.2 = 6.667 EUR, written to four places.
    EXPECT_TRUE(contains(xml, R"(<cbc:PriceAmount currencyID="EUR">6.6670</cbc:PriceAmount>)")) << xml;

    // An invoice in RON keeps the single tax total and no tax currency, whatever its prices.
    for (const char* prices : {"RON", "EUR"}) {
        auto ron = invoice({InvoiceLineItem("Development", 10, 50, "hours", 0.19)});
        ron.client_currency = prices;
        ron.exchange_rate = 4.9753;
        const auto ron_xml = xml_of(ron);
        EXPECT_FALSE(contains(ron_xml, "TaxCurrencyCode")) << prices;
        // The first and last positions agree only when there is at most one TaxTotal element.
        EXPECT_EQ(ron_xml.find("<cac:TaxTotal>"), ron_xml.rfind("<cac:TaxTotal>")) << prices;
    }

    // Priced and issued in EUR: no RON rate anywhere, so no file rather than one the national
    // system must refuse.
    inv.client_currency = "EUR";
    // With both currencies EUR there is no rate to RON, so to_ubl throws and generate returns
    // false without creating the output file.
    inv.exchange_rate = 1.0;
    EXPECT_THROW(UBLInvoiceFileGenerator::to_ubl(inv, vat_payer(), client(), account()), std::invalid_argument);
    quorvel::testing::TempDir dir;
    const auto out = (dir.path() / "eur.xml").string();
    EXPECT_FALSE(UBLInvoiceFileGenerator().generate(inv, vat_payer(), client(), account(), out));
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(UBLMapping, LongLineTextKeepsAHundredCharactersAsNameAndTheRestAsDescription) {
    std::string text;
    for (int i = 0; i < 150; ++i) text += "ă";  // two bytes each: characters are counted, not bytes
    std::string very_long;
    // 250 one-byte letters cycling from a to z.
    for (int i = 0; i < 250; ++i) very_long += static_cast<char>('a' + i % 26);
    auto inv = invoice({InvoiceLineItem("Short", 1, 1, "unit", 0.19), InvoiceLineItem(text, 1, 1, "unit", 0.19),
                        InvoiceLineItem(very_long, 1, 1, "unit", 0.19)});
    const auto ubl = UBLInvoiceFileGenerator::to_ubl(inv, vat_payer(), client(), account());
    ASSERT_EQ(ubl.invoice_lines.size(), 3u);
    EXPECT_EQ(ubl.invoice_lines[0].item.name, "Short");
    // A short text becomes the name alone, with no description.
    EXPECT_FALSE(ubl.invoice_lines[0].item.description.has_value());
    // 150 two-byte characters: the name keeps the first 100 characters, which are 200 bytes, and
    // the description holds the whole text.
    EXPECT_EQ(ubl.invoice_lines[1].item.name, text.substr(0, 200));
    EXPECT_EQ(ubl.invoice_lines[1].item.description, text);
    // 250 one-byte characters: the name takes the first 100 and the description only the first
    // 200.
    EXPECT_EQ(ubl.invoice_lines[2].item.name, very_long.substr(0, 100));
    EXPECT_EQ(ubl.invoice_lines[2].item.description, very_long.substr(0, 200));
    // In the written item the Description element comes before Name.
    EXPECT_TRUE(contains(efactura::UBLInvoiceGenerator::to_xml(ubl),
                         "      <cbc:Description>" + text + "</cbc:Description>\n"
                         "      <cbc:Name>" + text.substr(0, 200) + "</cbc:Name>\n"));
}

TEST(UBLMapping, MissingDataIsNamedBeforeAnyFileIsWritten) {
    auto no_street = vat_payer();
    no_street.address.address = " ";
    auto no_fiscal_code = non_vat_payer();
    no_fiscal_code.identifiers = RomanianBusinessIdentifiers{"RO", "F08/12/2021"};
    auto bare_client = client();
    // Emptied address and custom fields leave the client with neither an address nor a CUI field.
    bare_client.address = "";
    bare_client.custom_fields.clear();
    auto in_eur = invoice({InvoiceLineItem("X", 1, 1, "unit", 0.19)});
    in_eur.invoice_currency = "EUR";
    in_eur.client_currency = "EUR";
    const auto ron = invoice({InvoiceLineItem("X", 1, 1, "unit", 0.19)});
    struct Case {
        const char* name;
        Invoice inv;
        Business business;
        Client customer;
        std::string expected;
    };
    // Every per-party message shares this opening and then lists what is missing.
    const std::string prefix = "Cannot generate the e-Factura XML: the national system requires ";
    // An empty expectation means missing_data finds nothing to block generation. The bare client's
    // two gaps are joined in one sentence. The last case pairs the EUR invoice with that same bare
    // client and expects only the currency message, so that problem is reported instead of the
    // client's gaps.
    const Case cases[] = {
        {"complete", ron, vat_payer(), client(), ""},
        {"non-VAT payer with its CUI", ron, non_vat_payer(), client(), ""},
        {"no street", ron, no_street, client(), prefix + "the business's street address."},
        {"no fiscal code", ron, no_fiscal_code, client(), prefix + "the business's fiscal code (CUI)."},
        {"bare client", ron, vat_payer(), bare_client,
         prefix + "the client's address, the client's \"CUI\" field (a person's CNP, or 0000000000000 when it is "
                  "not known)."},
        {"no RON rate", in_eur, vat_payer(), bare_client,
         "Cannot generate the e-Factura XML of an invoice in EUR with prices in EUR: the VAT must also be stated "
         "in RON and the invoice has no RON rate. Issue the invoice in RON, or with prices in RON."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UBLInvoiceFileGenerator().missing_data(c.inv, c.business, c.customer), c.expected) << c.name;
}

TEST(UBLMapping, PriceIsRoundedToFourPlacesTiesToEven) {
    // Ties to even: 0.00005 goes down to 0.0000 and 0.00015 goes up to 0.0002.
    auto inv = invoice({InvoiceLineItem("A", 1, 0.00005, "unit", 0.19), InvoiceLineItem("B", 1, 0.00015, "unit", 0.19)});
    const auto xml = xml_of(inv);
    EXPECT_TRUE(contains(xml, ">0.0000</cbc:PriceAmount>")) << xml;
    EXPECT_TRUE(contains(xml, ">0.0002</cbc:PriceAmount>")) << xml;
}

TEST(UBLMapping, UnitCodesAndTaxCategories) {
    struct Case {
        std::string unit;
        double vat;
        std::string unit_code, category, percent;
    };
    // Abbreviated and capitalised unit names are recognised, while "Ore" is not and falls back to
    // C62 like "pcs". A VAT rate of 0 selects category Z and any other rate S, with the rate
    // written as a percentage to two places, so 0.055 becomes 5.50.
    const std::vector<Case> cases = {
        {"hours", 0.19, "HUR", "S", "19.00"}, {"H", 0.19, "HUR", "S", "19.00"},   {"Days", 0.09, "DAY", "S", "9.00"},
        {"pcs", 0.0, "C62", "Z", "0.00"},     {"services", 0.055, "E48", "S", "5.50"}, {"Ore", 0.19, "C62", "S", "19.00"},
    };
    for (const auto& c : cases) {
        const auto xml = xml_of(invoice({InvoiceLineItem("Item", 1, 100, c.unit, c.vat)}));
        // Checks are confined to the first InvoiceLine so matches elsewhere in the document do not
        // count.
        const auto line = section(xml, "cac:InvoiceLine");
        EXPECT_TRUE(contains(line, "unitCode=\"" + c.unit_code + "\"")) << c.unit << "\n" << line;
        EXPECT_TRUE(contains(line, "<cbc:ID>" + c.category + "</cbc:ID>")) << c.unit << "\n" << line;
        EXPECT_TRUE(contains(line, "<cbc:Percent>" + c.percent + "</cbc:Percent>")) << c.unit << "\n" << line;
    }
}

TEST(UBLMapping, CountyCodesFromNamesAsPeopleWriteThem) {
    struct Case {
        std::string county, state, code;
    };
    // Plain names, names with diacritics, hyphenated names and ready ISO codes all map to a code.
    // The unknown Bavaria and an empty county both fall back to RO-BC, and with an empty county
    // the client's state supplies the name.
    const std::vector<Case> cases = {
        {"Cluj", "", "RO-CJ"},          {"RO-TM", "", "RO-TM"},           {"Bavaria", "", "RO-BC"},
        {"", "", "RO-BC"},              {"Satu Mare", "", "RO-SM"},       {"Timiș", "", "RO-TM"},
        {"Bistrița-Năsăud", "", "RO-BN"}, {"Caraș-Severin", "", "RO-CS"}, {"", "Ilfov", "RO-IF"},
    };
    for (const auto& c : cases) {
        auto cl = client(c.county, "Oraș");
        cl.state = c.state;
        // Only the customer party is searched so the supplier's address cannot satisfy the check.
        const auto customer = section(xml_of(invoice({InvoiceLineItem("X", 1, 1, "unit", 0.19)}), vat_payer(), cl),
                                      "cac:AccountingCustomerParty");
        EXPECT_TRUE(contains(customer, "<cbc:CountrySubentity>" + c.code + "</cbc:CountrySubentity>"))
            << c.county << "/" << c.state << "\n" << customer;
    }
}

TEST(UBLMapping, BucharestCityBecomesItsSector) {
    struct Case {
        std::string county, city, expected_city;
    };
    // A Bucharest county, written in Romanian or English, turns a city naming a sector into
    // SECTORn, even inside longer text. Any other county keeps the city as given, and an empty
    // city is written as Unknown.
    const std::vector<Case> cases = {
        {"București", "Sector 3", "SECTOR3"},
        {"Bucharest", "București, sectorul 6", "SECTOR6"},
        {"Cluj", "Sector 3", "Sector 3"},  // only Bucharest has sectors
        {"Ilfov", "", "Unknown"},
    };
    for (const auto& c : cases) {
        const auto customer =
            section(xml_of(invoice({InvoiceLineItem("X", 1, 1, "unit", 0.19)}), vat_payer(), client(c.county, c.city)),
                    "cac:AccountingCustomerParty");
        EXPECT_TRUE(contains(customer, "<cbc:CityName>" + c.expected_city + "</cbc:CityName>")) << c.city << "\n"
                                                                                                 << customer;
    }
}

TEST(UBLMapping, SupplierTaxSchemeDependsOnTheVatCode) {
    // One zero-rated line serves both the VAT payer and the non-VAT payer.
    const auto items = std::vector<InvoiceLineItem>{InvoiceLineItem("X", 1, 1, "unit", 0.0)};
    const auto vat = section(xml_of(invoice(items), vat_payer()), "cac:AccountingSupplierParty");
    // A VAT payer's code goes, with its RO prefix, into PartyTaxScheme under the VAT scheme, and
    // its legal entity carries no CompanyID.
    EXPECT_TRUE(contains(section(vat, "cac:PartyTaxScheme"), "<cbc:CompanyID>RO12345674</cbc:CompanyID>")) << vat;
    EXPECT_TRUE(contains(section(vat, "cac:PartyTaxScheme"), "<cbc:ID>VAT</cbc:ID>")) << vat;
    EXPECT_FALSE(contains(section(vat, "cac:PartyLegalEntity"), "CompanyID"));

    const auto non_vat = section(xml_of(invoice(items), non_vat_payer()), "cac:AccountingSupplierParty");
    // A non-VAT payer's bare code appears in both the tax scheme and the legal entity, and no VAT
    // scheme is written.
    EXPECT_TRUE(contains(section(non_vat, "cac:PartyTaxScheme"), "<cbc:CompanyID>12345674</cbc:CompanyID>")) << non_vat;
    EXPECT_FALSE(contains(section(non_vat, "cac:PartyTaxScheme"), "VAT")) << non_vat;
    EXPECT_TRUE(contains(section(non_vat, "cac:PartyLegalEntity"), "<cbc:CompanyID>12345674</cbc:CompanyID>"))
        << non_vat;
}

TEST(UBLMapping, CustomerContactAndLegalEntity) {
    auto cl = client();
    // With no contact person but an e-mail, the contact name falls back to the client's name. The
    // customer gets a legal-entity CompanyID but no PartyTaxScheme.
    cl.contact_person = "";
    auto xml = xml_of(invoice({InvoiceLineItem("X", 1, 1, "unit", 0.19)}), vat_payer(), cl);
    auto customer = section(xml, "cac:AccountingCustomerParty");
    EXPECT_TRUE(contains(customer, "<cbc:Name>Client Exemplu SA</cbc:Name>")) << "e-mail only: the client's name";
    EXPECT_TRUE(contains(customer, "<cbc:CompanyID>RO18547290</cbc:CompanyID>"));
    EXPECT_FALSE(contains(customer, "PartyTaxScheme"));

    // Without an e-mail or custom fields, neither the Contact block nor any CompanyID is written.
    cl.email = "";
    cl.custom_fields.clear();
    customer = section(xml_of(invoice({InvoiceLineItem("X", 1, 1, "unit", 0.19)}), vat_payer(), cl),
                       "cac:AccountingCustomerParty");
    EXPECT_FALSE(contains(customer, "cac:Contact")) << customer;
    EXPECT_FALSE(contains(customer, "CompanyID")) << customer;
}

TEST(UBLMapping, StornoHasBillingReferenceAndNegativeAmounts) {
    // -3 hours at 100 with 19% VAT gives -300 and -57, so -357.00 is payable.
    auto inv = invoice({InvoiceLineItem("Development", -3, 100, "hours", 0.19)}, "ADG-0002");
    inv.invoice_type = InvoiceType::STORNO;
    inv.storno_of_invoice_number = "ADG-0001";
    inv.storno_of_invoice_issue_date = LocalDateTime::from_date(2025, 1, 10);
    const auto xml = xml_of(inv);
    // A storno keeps type code 380 and points to the cancelled invoice by its number and issue
    // date.
    EXPECT_TRUE(contains(xml, "<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>"));
    const auto reference = section(xml, "cac:BillingReference");
    EXPECT_TRUE(contains(reference, "<cbc:ID>ADG-0001</cbc:ID>")) << xml;
    EXPECT_TRUE(contains(reference, "<cbc:IssueDate>2025-01-10</cbc:IssueDate>")) << xml;
    EXPECT_TRUE(contains(xml, R"(<cbc:PayableAmount currencyID="RON">-357.00</cbc:PayableAmount>)")) << xml;

    inv.storno_of_invoice_issue_date.reset();  // without the date there is no reference
    EXPECT_FALSE(contains(xml_of(inv), "BillingReference"));
}

TEST(UBLMapping, IbanLosesItsBlanksAndIsRequired) {
    const auto xml = xml_of(invoice({InvoiceLineItem("X", 1, 1, "unit", 0.19)}));
    // The fixture account's IBAN must appear with no blanks in it.
    EXPECT_TRUE(contains(xml, "<cbc:ID>RO49AAAA1B31007593840000</cbc:ID>")) << xml;

    quorvel::testing::TempDir dir;
    UBLInvoiceFileGenerator generator;
    EXPECT_EQ(generator.get_file_extension(), "xml");
    const auto out = (dir.path() / "x.xml").string();
    // account("") has an empty IBAN, so generate returns false and no file appears.
    EXPECT_FALSE(generator.generate(invoice({InvoiceLineItem("X", 1, 1, "unit", 0.19)}), vat_payer(), client(),
                                    account(""), out));
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_TRUE(generator.generate(invoice({InvoiceLineItem("X", 1, 1, "unit", 0.19)}), vat_payer(), client(),
                                   account(), out));
    // Read in binary so the comparison is byte for byte, line endings included.
    std::ifstream in(out, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), xml) << "the file holds exactly the document";
}

// --- The national rules over every shape of invoice the application writes ---

const std::filesystem::path kValidator = QUORVEL_SOURCE_DIR "/../shared/validators/efactura/validate";

// Pairs a file name stem with a writer that produces one invoice shape at the given path and
// reports whether it succeeded.
struct ValidationCase {
    const char* name;
    std::function<bool(const std::string& path)> write;
};

TEST(UBLMappingValidation, EveryWrittenShapePassesTheNationalRules) {
    if (!std::filesystem::exists(kValidator)) GTEST_SKIP() << "no validator at " << kValidator;
    if (std::system("command -v java >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Java runtime";

    // Arguments are copied into a mutable closure so each case owns its invoice, business and
    // client until the file is written; the bank account is always the fixture default.
    auto write = [](Invoice inv, Business b = vat_payer(), Client c = client()) {
        return [=](const std::string& path) mutable {
            return UBLInvoiceFileGenerator().generate(inv, b, c, account(), path);
        };
    };
    auto eur = invoice({InvoiceLineItem("Development", 10, 50, "hours", 0.19)}, "ADG-0003");
    eur.client_currency = "EUR";
    eur.exchange_rate = 4.9753;
    // Issued in EUR at a rate of 0.201 with RON prices spread over two VAT rates.
    auto in_eur = invoice({InvoiceLineItem("Development", 10, 248.77, "hours", 0.19),
                           InvoiceLineItem("Books", 3, 45.5, "pieces", 0.09)}, "ADG-0006");
    in_eur.invoice_currency = "EUR";
    in_eur.exchange_rate = 0.201;
    auto storno = invoice({InvoiceLineItem("Development", -3, 100, "hours", 0.19)}, "ADG-0004");
    storno.invoice_type = InvoiceType::STORNO;
    storno.storno_of_invoice_number = "ADG-0001";
    storno.storno_of_invoice_issue_date = LocalDateTime::from_date(2025, 1, 10);
    auto texts_client = client("Satu Mare", "Satu Mare");
    // Ampersands, angle brackets and Romanian letters in names and addresses exercise XML escaping
    // and UTF-8 output.
    texts_client.name = "Tom & Jerry <Design> SRL";
    texts_client.address = "Str. Ștefan cel Mare 1 & 2 <bl. A>";

    std::string long_text;
    // 30 copies of an 11-character word give 330 characters, more than a 100-character name, so a
    // description is written as well.
    for (int i = 0; i < 30; ++i) long_text += "Dezvoltare ";
    const std::vector<ValidationCase> cases = {
        {"long_line_text", write(invoice({InvoiceLineItem(long_text, 1, 10, "unit", 0.19)}))},
        {"vat_19", write(invoice({InvoiceLineItem("Dezvoltare", 10, 150, "hours", 0.19),
                                  InvoiceLineItem("Consultanță", 2, 400, "days", 0.19)}))},
        {"mixed_rates", write(invoice({InvoiceLineItem("Software", 3, 99.99, "pcs", 0.19),
                                       InvoiceLineItem("Cărți", 2, 45.5, "pieces", 0.09),
                                       InvoiceLineItem("Export", 1, 1000, "service", 0.0)}))},
        {"non_vat_payer", write(invoice({InvoiceLineItem("Design", 8, 120, "hours", 0.0)}), non_vat_payer())},
        {"eur_priced", write(eur)},
        {"issued_in_eur", write(in_eur)},
        {"storno", write(storno)},
        {"bucharest_client", write(invoice({InvoiceLineItem("X", 1, 10, "unit", 0.19)}), vat_payer(),
                                   client("București", "Sector 2"))},
        {"texts", write(invoice({InvoiceLineItem("Șablon & <logo> „ăâîșț”", 1, 10, "unit", 0.19)}), vat_payer(),
                        texts_client)},
    };
    quorvel::testing::TempDir dir;
    std::string files;
    // Every case must write its file before validation starts; each path is single-quoted for the
    // shell.
    for (const auto& c : cases) {
        const auto path = (dir.path() / (std::string(c.name) + ".xml")).string();
        ASSERT_TRUE(c.write(path)) << c.name;
        files += " '" + path + "'";
    }
    const auto report = dir.path() / "report.txt";
    // One validator run covers all the files, and both stdout and stderr go to the report, which
    // is read back for the failure message.
    const std::string command = "'" + kValidator.string() + "'" + files + " >'" + report.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(report);
    std::stringstream output;
    output << in.rdbuf();
    // A process that did not exit normally counts as -1. Exit code 2 turns into a skip carrying
    // the report, 0 passes, and any other code fails the test.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 2) GTEST_SKIP() << output.str();
    EXPECT_EQ(code, 0) << output.str();
}

}  // namespace
