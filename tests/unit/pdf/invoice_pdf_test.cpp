/*
 * Tests the invoice PDF writer and its helpers: value formatting in pdf_format, colour parsing and
 * contrast, and whole invoices rendered by write_invoice_pdf and read back with the poppler tools.
 * The InvoicePdf fixture renders a model from sample_invoice into a temporary folder, extracts the
 * text with pdftotext -layout, and searches it for expected strings; pdffonts and pdfinfo are run
 * on the same file through pdf_. Tests that need poppler are skipped when it is absent. The
 * failure tests expect std::runtime_error from write_invoice_pdf.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "support/files.h"
#include "adapters/invoice_generators/pdf/invoice_pdf_layout.h"
#include "adapters/invoice_generators/pdf/pdf_formats.h"
#include "common/runtime.h"
#include "support/temp_dir.h"

using namespace quorvel;
namespace fs = std::filesystem;

namespace {

using quorvel::testing::command_output;

// std::system returns 0 only when both commands are found; pdfinfo, used by one test, is not
// looked for here.
bool have_poppler() { return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdffonts >/dev/null 2>&1") == 0; }

}  // namespace

// A sample invoice, also used to look at the page by eye (see tests/fixtures/pdf).
InvoicePdfModel sample_invoice(int lines, bool vat, bool convert) {
    // vat switches the rate and the VAT amounts on or off; convert makes the client currency EUR
    // with an exchange rate and distinct converted totals, otherwise the converted totals equal
    // the plain ones.
    InvoicePdfModel m;
    m.invoice_number = "F-2025/001";
    m.issue_date = Date{2025, 1, 5};
    m.due_date = Date{2025, 2, 4};
    m.client_currency = convert ? "EUR" : "RON";
    m.invoice_currency = "RON";
    m.exchange_rate = convert ? "4.97531" : "1";
    // Ampersands, angle brackets and Romanian letters must come back verbatim from the drawn text,
    // which the first rendering test checks.
    m.business_name = "Ștefan & Fiii <Consultanță> S.R.L.";
    m.business_country = "România";
    m.business_city = "Cluj-Napoca";
    // The runs of spaces and the newline come back as "Memorandumului 28, ap. 4 Scara B" in the
    // extracted text.
    m.business_address = "Str. Memorandumului 28,   ap. 4\nScara B";
    m.business_cui = "RO12345678";
    m.business_vat_code = "RO12345678";
    m.client_name = "Țară Mică & Co <GmbH>";
    m.client_country = "Germany";
    m.client_city = "Berlin";
    m.client_address = "Unter den Linden 1";
    // A blank and an empty custom field are included so the test can check that neither is drawn.
    m.custom_fields = {{"tax_id", "DE123456789"}, {"reg_number", " "}, {"PO", "4500012345"}, {"empty", ""}};
    m.background_color = "#1a1a1a";
    m.accent_color = "#007bff";
    m.bank_name = "ING Bank";
    m.iban = "RO49 AAAA1B31 007593840000";
    m.swift_code = "INGBROBU";
    m.bank_currency = "RON";
    for (int i = 0; i < lines; ++i) {
        InvoicePdfLine l;
        // Only the first line is long enough to wrap inside its column; the others are short
        // numbered entries that the long-invoice test searches for.
        l.description = i == 0 ? "Dezvoltare aplicație — ăâîșț ĂÂÎȘȚ, a long description that must wrap inside its "
                                 "column without spilling into the next one"
                               : "Consultanță ore " + std::to_string(i + 1);
        l.quantity = 10;
        l.unit = "h";
        l.unit_price = "85.00";
        l.vat_rate = vat ? "0.19" : "0";
        l.has_vat = vat;
        l.subtotal = "850.00";
        l.vat_amount = vat ? "161.50" : "0";
        l.total = vat ? "1011.50" : "850.00";
        m.lines.push_back(l);
    }
    // The totals match a single line whatever the line count.
    m.subtotal = "850.00";
    m.total_vat = vat ? "161.50" : "0";
    m.total_amount = vat ? "1011.50" : "850.00";
    m.subtotal_converted = convert ? "4228.98" : m.subtotal;
    m.total_vat_converted = convert ? "803.51" : m.total_vat;
    m.total_amount_converted = convert ? "5032.49" : m.total_amount;
    m.notes = "Plata în 30 de zile.\nMulțumim!";
    return m;
}

TEST(PdfFormats, ValuesAreWrittenAsTheInvoiceShowsThem) {
    const std::pair<const char*, const char*> amounts[] = {
        {"100", "100"}, {"12.5", "12.5"}, {"1234.5678", "1234.5678"}, {"4.97531", "4.9753"}, {"-5", "-5"},
        {"0", "0"}, {"0.00", "0"}, {"4.97535", "4.9754"}, {"4.97545", "4.9754"}, {"-0.00001", "0"}, {"99999.99995", "100000"},
    };
    // Amounts keep up to four decimals with trailing zeros dropped, and ties go to the even digit:
    // 4.97535 becomes 4.9754 and 4.97545 stays 4.9754. A value that rounds to zero loses its sign,
    // and 99999.99995 carries into 100000.
    for (const auto& [in, out] : amounts) EXPECT_EQ(pdf_format::amount(in), out) << in;
    const std::pair<const char*, const char*> rates[] = {{"0.19", "19%"}, {"0.055", "5.5%"}, {"0", "0%"}, {"0.09", "9%"}, {"1", "100%"}};
    // The rate is multiplied by 100 and written without trailing zeros, so 0.055 becomes "5.5%".
    for (const auto& [in, out] : rates) EXPECT_EQ(pdf_format::vat_rate(in), out) << in;
    // Quantities always show at least one decimal: 2 is written "2.0".
    EXPECT_EQ(pdf_format::quantity(2), "2.0");
    EXPECT_EQ(pdf_format::quantity(1.5), "1.5");
    EXPECT_EQ(pdf_format::quantity(-3), "-3.0");
    EXPECT_EQ(pdf_format::quantity(0.1), "0.1");
    const std::pair<Date, const char*> dates[] = {
        {{2025, 1, 5}, "Sun, January 05th 2025"}, {{2025, 1, 1}, "Wed, January 01st 2025"},
        {{2025, 1, 2}, "Thu, January 02nd 2025"}, {{2025, 1, 3}, "Fri, January 03rd 2025"},
        {{2025, 1, 11}, "Sat, January 11th 2025"}, {{2025, 1, 21}, "Tue, January 21st 2025"},
        {{2025, 1, 22}, "Wed, January 22nd 2025"}, {{2025, 1, 23}, "Thu, January 23rd 2025"},
        {{2025, 1, 31}, "Fri, January 31st 2025"}, {{2024, 2, 29}, "Thu, February 29th 2024"},
    };
    // Days are zero-padded with an English ordinal suffix: 1st, 2nd, 3rd, 11th, 21st, 22nd, 23rd.
    for (const auto& [d, out] : dates) EXPECT_EQ(pdf_format::date(d), out);
    // A missing date is drawn as an em dash, U+2014.
    EXPECT_EQ(pdf_format::date(std::nullopt), "\u2014");
    // Leading and inner spaces are dropped and the IBAN is regrouped in fours; a short last group
    // is left as it is.
    EXPECT_EQ(pdf_format::iban(" RO49 AAAA1B31 007593840000"), "RO49 AAAA 1B31 0075 9384 0000");
    EXPECT_EQ(pdf_format::iban("RO49AAAA1B3"), "RO49 AAAA 1B3");
}

TEST(PdfColors, InvalidColoursFallBackAndContrastFollowsLuminance) {
    // Anything other than a #rrggbb value falls back to #f8f9fa, and hex digits are lowercased.
    EXPECT_EQ(client_color("blue").to_hex(), "#f8f9fa");
    EXPECT_EQ(client_color("").to_hex(), "#f8f9fa");
    EXPECT_EQ(client_color("#1A1A1A").to_hex(), "#1a1a1a");
    // A dark background gets white text and a light one black; pure yellow counts as light even
    // though its blue channel is zero.
    EXPECT_EQ(contrast_color(client_color("#1a1a1a")).to_hex(), "#ffffff");
    EXPECT_EQ(contrast_color(client_color("#f8f9fa")).to_hex(), "#000000");
    EXPECT_EQ(contrast_color(client_color("#007bff")).to_hex(), "#ffffff");
    EXPECT_EQ(contrast_color(client_color("#ffff00")).to_hex(), "#000000");
}

class InvoicePdf : public ::testing::Test {
protected:
    void SetUp() override {
        if (!have_poppler()) GTEST_SKIP() << "pdftotext/pdffonts not installed";
    }
    // Each render overwrites the same file; pdf_ keeps its path for the pdffonts and pdfinfo calls
    // that follow.
    std::string render(const InvoicePdfModel& m) {
        const fs::path out = dir_.path() / "invoice.pdf";
        write_invoice_pdf(m, fonts_dir(), out);
        pdf_ = out;
        // Set QUORVEL_PDF_OUT to a folder to keep the rendered pages for a look.
        if (const char* keep = std::getenv("QUORVEL_PDF_OUT")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            // The test name plus a per-fixture counter keeps several renders in one test from
            // overwriting each other's copies.
            fs::copy_file(out, fs::path(keep) / (std::string(info->name()) + "-" + std::to_string(++renders_) + ".pdf"),
                          fs::copy_options::overwrite_existing);
        }
        // -layout keeps columns roughly in place, so a row's cells read on one line.
        return command_output("pdftotext -layout '" + out.string() + "' -");
    }
    quorvel::testing::TempDir dir_;
    fs::path pdf_;
    int renders_ = 0;
};

TEST_F(InvoicePdf, TextIsRealSearchableTextInEmbeddedPlexFonts) {
    const std::string text = render(sample_invoice(3, true, true));
    for (const char* expected : {"INVOICE", "F-2025/001", "Sun, January 05th 2025", "Supplier", "Customer",
                                 "Ștefan & Fiii <Consultanță> S.R.L.", "Țară Mică & Co <GmbH>", "ăâîșț ĂÂÎȘȚ",
                                 "Company Registration Number: RO12345678", "Tax ID: DE123456789", "PO: 4500012345",
                                 "Unit Price", "(EUR)", "VAT (EUR)", "19%", "10.0", "1011.5", "Payment Details",
                                 "RO49 AAAA 1B31 0075 9384 0000", "INGBROBU", "1 EUR = 4.9753 RON", "TOTAL",
                                 "5032.49", "Memorandumului 28, ap. 4 Scara B", "Plata în 30 de zile. Mulțumim!"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // The label occurs exactly once, the supplier's line, because the blank reg_number custom
    // field is skipped.
    EXPECT_EQ(text.find("Registration Number:"), text.rfind("Registration Number:"))
        << "only the supplier's line: a blank custom field is not shown";
    EXPECT_EQ(text.find("empty:"), std::string::npos);
    EXPECT_EQ(text.find("State:"), std::string::npos);
    const std::string fonts = command_output("pdffonts '" + pdf_.string() + "'");
    for (const char* face : {"IBMPlexSans-Bold", "IBMPlexSans-Regular", "IBMPlexSans-Italic"})
        EXPECT_NE(fonts.find(face), std::string::npos) << fonts;
    // pdffonts prints yes or no in its embedded, subset and Unicode columns, so any " no " in the
    // table fails this check.
    EXPECT_EQ(fonts.find(" no "), std::string::npos) << "every font embedded:\n" << fonts;
}

// Without VAT or conversion, the VAT % column, the Subtotal rows and the exchange-rate line are
// all gone, and the header shows the invoice currency.
TEST_F(InvoicePdf, WithoutVatSixColumnsAndNoSubtotalRows) {
    const std::string text = render(sample_invoice(2, false, false));
    EXPECT_EQ(text.find("VAT %"), std::string::npos);
    EXPECT_EQ(text.find("Subtotal"), std::string::npos);
    EXPECT_EQ(text.find("1 RON ="), std::string::npos);
    EXPECT_NE(text.find("(RON)"), std::string::npos);
    EXPECT_NE(text.find("TOTAL"), std::string::npos);
}

TEST_F(InvoicePdf, TitlesForProformaAndStorno) {
    auto proforma = sample_invoice(1, true, false);
    proforma.kind = InvoicePdfModel::Kind::Proforma;
    const std::string proforma_text = render(proforma);
    // The title wraps in its cell at 24 points.
    EXPECT_NE(proforma_text.find("FACTURĂ"), std::string::npos);
    EXPECT_NE(proforma_text.find("PROFORMĂ"), std::string::npos);

    auto storno = sample_invoice(1, true, false);
    storno.kind = InvoicePdfModel::Kind::Storno;
    storno.storno_of_invoice_number = "F-2024/099";
    // With no due date the em dash must appear; the negative quantity and total check that the
    // sign survives formatting.
    storno.due_date.reset();
    storno.lines[0].quantity = -3;
    storno.lines[0].total = "-1011.50";
    const std::string text = render(storno);
    for (const char* expected : {"STORNO", "Stornează", "F-2024/099", "-3.0", "-1011.5", "\u2014"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

// Two hundred short rows need at least four pages; a row is never split across a page break.
TEST_F(InvoicePdf, TwoHundredLinesFlowOverPagesWithoutSplittingRows) {
    const std::string text = render(sample_invoice(200, true, false));
    const std::string info = command_output("pdfinfo '" + pdf_.string() + "'");
    const auto pages_at = info.find("Pages:");
    ASSERT_NE(pages_at, std::string::npos);
    // The offset 6 skips "Pages:"; std::stoi skips the spaces that follow it.
    EXPECT_GE(std::stoi(info.substr(pages_at + 6)), 4);
    for (int i : {1, 57, 120, 200}) EXPECT_NE(text.find("Consultanță ore " + std::to_string(i)), std::string::npos) << i;
    EXPECT_NE(text.find("Payment Details"), std::string::npos);
}

// 700 sentences of notes make one block taller than a page, which the writer refuses with
// std::runtime_error instead of splitting it.
TEST_F(InvoicePdf, ABlockTallerThanAPageFailsCleanly) {
    auto m = sample_invoice(1, true, false);
    m.notes.clear();
    for (int i = 0; i < 700; ++i) m.notes += "Notă lungă numărul " + std::to_string(i) + ". ";
    EXPECT_THROW(write_invoice_pdf(m, fonts_dir(), dir_.path() / "x.pdf"), std::runtime_error);
}

// The empty folder holds no fonts, and the error message must name the first missing file.
TEST(InvoicePdfFonts, AMissingFontFileIsNamed) {
    quorvel::testing::TempDir empty;
    try {
        write_invoice_pdf(sample_invoice(1, true, false), empty.path(), empty.path() / "x.pdf");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("IBMPlexSans-Regular.ttf"), std::string::npos) << e.what();
    }
}
