// Where every word of an invoice lands: the words of a 20-line invoice with their positions, and
// the rows and page breaks of a 200-line one, compared with recorded drawings. Descriptions of
// one to three lines give the rows different heights, so row heights and page breaks are held too.
// A deliberate change of the layout records new drawings with QUORVEL_UPDATE_FIXTURES=1.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

#include "adapters/invoice_generators/pdf/invoice_pdf_layout.h"
#include "common/runtime.h"
#include "support/files.h"
#include "support/temp_dir.h"

using namespace quorvel;
namespace fs = std::filesystem;

namespace {

using quorvel::testing::command_output;
using quorvel::testing::read_file;

// Recorded listings are read from and written to the source tree, located through the
// QUORVEL_SOURCE_DIR macro, not the build directory.
const fs::path kFixtures = fs::path(QUORVEL_SOURCE_DIR) / "tests/fixtures/pdf";

InvoicePdfModel varied_invoice(int lines) {
    static const char* const words[] = {"Software", "development", "services", "for", "the", "accounting",
                                        "module", "migration", "review", "și", "mentenanță", "lunară"};
    InvoicePdfModel m;
    m.invoice_number = "QV-2025-0142";
    m.issue_date = Date{2025, 3, 14};
    m.due_date = Date{2025, 4, 13};
    m.client_currency = "EUR";
    m.invoice_currency = "RON";
    m.exchange_rate = "4.9753";
    m.business_name = "Quorvel Software S.R.L.";
    m.business_country = "Romania";
    m.business_city = "Cluj-Napoca";
    m.business_address = "Str. Memorandumului nr. 28";
    m.business_cui = "RO12345678";
    m.business_vat_code = "RO12345678";
    m.client_name = "Alfa Consulting & Partners S.R.L.";
    m.client_country = "Romania";
    m.client_city = "București";
    m.client_address = "Bd. Unirii nr. 15, sector 4";
    m.custom_fields = {{"tax_id", "RO39193218"}, {"reg_number", "J40/8902/2015"}, {"contact", "Ana Popescu"}};
    m.background_color = "#eef3fb";
    m.accent_color = "#1f4e8c";
    m.bank_name = "ING Bank N.V. Amsterdam - Sucursala Bucuresti";
    m.iban = "RO49INGB0000999901234567";
    m.swift_code = "INGBROBU";
    m.bank_currency = "RON";
    static const char* const rates[] = {"0.19", "0.09", "0.05", "0"};
    for (int i = 0; i < lines; ++i) {
        InvoicePdfLine l;
        for (int w = 0; w < 2 + (i * 7) % 10; ++w) l.description += std::string(w ? " " : "") + words[(i + w * 5) % 12];
        // Quantities run from 0.5 to 4.5 in steps of 0.5 and repeat every nine lines.
        l.quantity = 0.5 * (1 + i % 9);
        l.unit = i % 3 == 0 ? "h" : i % 3 == 1 ? "pcs" : "month";
        l.unit_price = std::to_string(10 + (i * 37) % 900) + ".25";
        l.vat_rate = rates[i % 4];
        // Every fourth line, i%4 == 3, takes rate "0" and is drawn without VAT, with a VAT amount
        // of "0".
        l.has_vat = i % 4 != 3;
        l.subtotal = std::to_string(100 + i * 13) + ".50";
        l.vat_amount = l.has_vat ? std::to_string(19 + i) + ".10" : "0";
        l.total = std::to_string(120 + i * 14) + ".60";
        m.lines.push_back(l);
    }
    // The totals are fixed strings, not sums of the lines; the layout only draws them.
    m.subtotal = "26350.50";
    m.total_vat = "4106.75";
    m.total_amount = "30457.25";
    m.subtotal_converted = "131101.74";
    m.total_vat_converted = "20432.33";
    m.total_amount_converted = "151534.07";
    m.notes = "Payment within 30 days of the issue date.\nPlease quote the invoice number with the payment.";
    return m;
}

// page counts from 1; x and y are the word's xMin and yMin from pdftotext.
struct Word {
    int page;
    double x, y;
    std::string text;
};

// Every word with its page and top-left corner, as poppler reads it back from the file.
std::vector<Word> words_of(const fs::path& pdf) {
    // pdftotext -bbox writes an HTML-like listing of pages and words to stdout ("-"); the path is
    // wrapped in single quotes for the shell.
    const std::string html = command_output("pdftotext -bbox '" + pdf.string() + "' -");
    // Captures xMin, yMin and the word text, in that attribute order; the text may hold no '<'.
    static const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    std::vector<Word> out;
    int page = 0;
    // The output is cut into one chunk per "<page " tag, so each word is tagged with the page it
    // lies on, stored from 1.
    for (size_t at = html.find("<page "); at != std::string::npos; ++page) {
        const size_t next = html.find("<page ", at + 1);
        // The last chunk runs to the end of the output.
        const std::string text = html.substr(at, next == std::string::npos ? std::string::npos : next - at);
        for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it)
            out.push_back({page + 1, std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
        at = next;
    }
    return out;
}

// Prints one "page x y text" line per kept word, with coordinates rounded to two decimals, for
// example "1 56.69 120.10 Software"; moves smaller than the rounding do not change the text.
std::string listing(const std::vector<Word>& words, const std::function<bool(const Word&)>& keep) {
    std::ostringstream out;
    char buf[64];
    for (const auto& w : words) {
        if (!keep(w)) continue;
        std::snprintf(buf, sizeof buf, "%d %.2f %.2f ", w.page, w.x, w.y);
        out << buf << w.text << '\n';
    }
    return out.str();
}

class InvoicePdfPositions : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp skips the test body when pdftotext cannot be found.
        if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext not installed";
    }

    // The file name depends only on the line count, so a second drawing of the same count
    // overwrites the first; the words are read before this returns, so nothing is lost.
    std::vector<Word> draw(int lines) {
        const fs::path out = dir_.path() / ("invoice-" + std::to_string(lines) + ".pdf");
        write_invoice_pdf(varied_invoice(lines), fonts_dir(), out);
        return words_of(out);
    }

    // With QUORVEL_UPDATE_FIXTURES set, the drawing is written first and then compared with
    // itself, so the test passes and the recording is replaced.
    void expect_recorded(const std::string& name, const std::string& actual) {
        const fs::path file = kFixtures / name;
        if (std::getenv("QUORVEL_UPDATE_FIXTURES") != nullptr) {
            fs::create_directories(kFixtures);
            std::ofstream(file, std::ios::binary) << actual;
        }
        EXPECT_EQ(read_file(file), actual) << "drawn differently from " << file;
    }

    quorvel::testing::TempDir dir_;
};

TEST_F(InvoicePdfPositions, TwentyLinesPutEveryWordWhereItWasRecorded) {
    const auto words = draw(20);
    ASSERT_FALSE(words.empty());
    // Twenty lines are expected to end on the second page.
    EXPECT_EQ(words.back().page, 2);
    expect_recorded("invoice-20.words", listing(words, [](const Word&) { return true; }));
}

TEST_F(InvoicePdfPositions, TwoHundredLinesKeepTheirRowsAndPageBreaks) {
    const auto words = draw(200);
    ASSERT_FALSE(words.empty());
    // Words are collected in page order, so the last word's page is the last page.
    const int last_page = words.back().page;
    EXPECT_GE(last_page, 8);
    // The "#" column gives each row's top on its page; the last page holds what follows the table.
    expect_recorded("invoice-200.words", listing(words, [&](const Word& w) { return w.x < 40 || w.page == last_page; }));
}

TEST_F(InvoicePdfPositions, ADrawingAfterOthersIsTheSameAsTheFirst) {
    // Later documents reuse what earlier ones laid out; nothing of it may show.
    const auto first = draw(20);
    // The result is thrown away; only what this drawing leaves behind for later ones matters here.
    draw(200);
    const auto again = draw(20);
    const auto all = [](const Word&) { return true; };
    EXPECT_EQ(listing(first, all), listing(again, all));
}

TEST_F(InvoicePdfPositions, RequestThreadsDrawAlike) {
    // Each thread lays out with its own Pango state; two at once must draw what one draws.
    const auto all = [](const Word&) { return true; };
    // The reference drawing is made on the main thread before any worker starts.
    const std::string expected = listing(draw(20), all);
    std::vector<std::string> drawn(2);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < drawn.size(); ++t) {
        // Each thread writes its own file and only its own slot of drawn, which is read after the
        // joins.
        threads.emplace_back([&, t] {
            const fs::path out = dir_.path() / ("thread-" + std::to_string(t) + ".pdf");
            write_invoice_pdf(varied_invoice(20), fonts_dir(), out);
            drawn[t] = listing(words_of(out), all);
        });
    }
    for (auto& t : threads) t.join();
    for (const auto& d : drawn) EXPECT_EQ(d, expected);
}

}  // namespace
