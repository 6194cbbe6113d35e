/*
 * Checks invoice_pdf_model, which turns domain records into ready-formatted text fields, and
 * PDFInvoiceFileGenerator, which writes those fields to a PDF. The model tests compare fields
 * directly. The file test extracts the PDF's text with pdftotext and searches it for expected
 * strings. It also checks that a missing font directory or a missing output directory makes
 * generate return false.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "support/files.h"
#include "adapters/invoice_generators/pdf/pdf_invoice_file_generator.h"
#include "support/temp_dir.h"
#include "unit/invoice_generators/invoice_fixtures.h"

namespace {

using quorvel::testing::command_output;

using namespace quorvel;
using namespace invoice_fixtures;

Invoice converted_invoice() {
    auto inv = invoice({InvoiceLineItem("Development", 10, 33.335, "hours", 0.19),
                        InvoiceLineItem("Hosting", 1.5, 20, "pcs", 0.0)});
    inv.client_currency = "EUR";
    inv.exchange_rate = 4.9753;
    inv.notes = "Plata în 30 de zile";
    return inv;
}

TEST(PdfInvoiceModel, TakesExactDecimalTextsFromTheRecords) {
    const auto m = invoice_pdf_model(converted_invoice(), vat_payer(), client(), account());
    ASSERT_EQ(m.lines.size(), 2u);
    // The price text must match the record's decimal exactly, not a printed binary double.
    EXPECT_EQ(m.lines[0].unit_price, "33.335") << "no binary noise";
    EXPECT_EQ(m.lines[0].subtotal, "333.35");
    EXPECT_EQ(m.lines[0].vat_amount, "63.34");
    EXPECT_EQ(m.lines[0].total, "396.69");
    EXPECT_EQ(m.lines[0].vat_rate, "0.19");
    EXPECT_TRUE(m.lines[0].has_vat);
    EXPECT_FALSE(m.lines[1].has_vat);
    EXPECT_EQ(m.lines[1].quantity, 1.5);
    EXPECT_EQ(m.exchange_rate, "4.9753");
    EXPECT_EQ(m.subtotal, "363.35");
    EXPECT_EQ(m.total_amount, "426.69");
    // Compared with the domain's own conversion, not with fixed text.
    EXPECT_EQ(m.total_amount_converted, converted_invoice().total_amount_converted().to_string());
    EXPECT_EQ(m.client_currency, "EUR");
    EXPECT_EQ(m.invoice_currency, "RON");
    EXPECT_EQ(m.issue_date, (Date{2025, 1, 15}));
    EXPECT_EQ(m.due_date, (Date{2025, 2, 14}));
    EXPECT_EQ(m.business_cui, "RO12345674");
    EXPECT_EQ(m.business_vat_code, "RO12345674");
    EXPECT_EQ(m.business_city, "Cluj-Napoca");
    // The client fixture sets no state.
    EXPECT_FALSE(m.client_state.has_value()) << "no State line for a client without one";
    EXPECT_EQ(m.custom_fields, client().custom_fields);
    // Comes from the bank account's spaced form, not from the invoice's unspaced
    // bank_account_iban.
    EXPECT_EQ(m.iban, "RO49 AAAA 1B31 0075 9384 0000");
    EXPECT_EQ(m.swift_code, "INGBROBU");
}

TEST(PdfInvoiceModel, KindFollowsTheInvoiceType) {
    // One invoice is reused, with only its type changed between cases.
    auto inv = invoice({InvoiceLineItem("X", -3, 10, "hours", 0.19)});
    const std::vector<std::pair<InvoiceType, InvoicePdfModel::Kind>> cases = {
        {InvoiceType::INVOICE, InvoicePdfModel::Kind::Invoice},
        {InvoiceType::PROFORMA, InvoicePdfModel::Kind::Proforma},
        {InvoiceType::STORNO, InvoicePdfModel::Kind::Storno},
    };
    for (const auto& [type, kind] : cases) {
        inv.invoice_type = type;
        EXPECT_EQ(invoice_pdf_model(inv, vat_payer(), client(), account()).kind, kind);
    }
    // Without a due date, the model's due_date is empty too.
    inv.due_date.reset();
    EXPECT_FALSE(invoice_pdf_model(inv, vat_payer(), client(), account()).due_date.has_value());
}

TEST(PdfInvoiceFileGenerator, WritesSearchableTextAndFailsCleanlyWithoutFonts) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext not installed";
    quorvel::testing::TempDir dir;
    const auto out = (dir.path() / "F.pdf").string();
    PDFInvoiceFileGenerator generator;
    EXPECT_EQ(generator.get_file_extension(), "pdf");
    auto cl = client();
    cl.name = "Țară & <Fiii> SRL";
    ASSERT_TRUE(generator.generate(converted_invoice(), vat_payer(), cl, account(), out));
    const auto text = command_output("pdftotext '" + out + "' -");
    // Includes the escaped client name, the exchange-rate line, the long-form issue date and the
    // quantity 10 printed as "10.0".
    for (const char* value : {"INVOICE", "ADG-0001", "Atelier Digital SRL", "Țară & <Fiii> SRL", "33.335", "396.69",
                              "1 EUR = 4.9753 RON", "RO49 AAAA 1B31 0075 9384 0000", "Plata în 30 de zile",
                              "Wed, January 15th 2025", "10.0"})
        EXPECT_NE(text.find(value), std::string::npos) << value << "\n" << text;

    // The constructor argument is a font directory; with one that does not exist, generate returns
    // false.
    PDFInvoiceFileGenerator no_fonts(dir.path() / "no-fonts");
    const auto missing = (dir.path() / "G.pdf").string();
    EXPECT_FALSE(no_fonts.generate(converted_invoice(), vat_payer(), cl, account(), missing));
    // A missing output directory also makes generate return false.
    EXPECT_FALSE(generator.generate(converted_invoice(), vat_payer(), cl, account(),
                                    (dir.path() / "no-such-dir" / "H.pdf").string()));
}

}  // namespace
