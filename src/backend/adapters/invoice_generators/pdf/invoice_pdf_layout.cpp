/*
 * Turns an InvoicePdfModel into the page's stack of flowable blocks and renders them to a PDF
 * file. invoice_pdf_blocks checks once whether any line carries VAT and passes that flag to both
 * the item table and the totals, so every row shares one column layout. It then stacks the header
 * band, the two-party table, the item table and the payment-and-totals block, and adds a notes box
 * when the notes are not blank. The client's background colour fills the header band and the
 * bottom block, and the accent colour fills the payment card. contrast_color picks black or white
 * text for each of these fills.
 */
#include "adapters/invoice_generators/pdf/invoice_pdf_layout.h"

#include <cmath>

#include "adapters/invoice_generators/pdf/pdf_formats.h"
#include "adapters/pdf_layout/blocks.h"

namespace quorvel {

using namespace pdf;

namespace {

// Fixed colours used on every invoice; only the header band, the bottom block and the payment card
// take the client's colours.
const Color kBlack{0, 0, 0};
const Color kRuleGrey = *Color::parse_hex("#dddddd");
const Color kCustomGrey = *Color::parse_hex("#555555");
const Color kHeadFill = *Color::parse_hex("#f8f9fa");
const Color kDark = *Color::parse_hex("#333333");
const Color kRowRule = *Color::parse_hex("#eeeeee");
const Color kNotesFill = *Color::parse_hex("#f9f9f9");

// One paragraph made of a bold label followed by the value; the value run sets no face of its own.
Paragraph labelled(const std::string& label, const std::string& value, TextStyle style) {
    return Paragraph{{Run{label, Face::Bold}, Run{value, std::nullopt}}, style};
}

// True for text made only of spaces, tabs, CR and LF, and also for an empty string.
bool blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// The title follows the invoice kind, and the rows give the number, the issue date and the due
// date; pdf_format::date writes an absent date as an em dash. A storno also names the invoice it
// reverses, but only when that number is present and non-empty. The text colour is the contrast of
// the band colour.
std::shared_ptr<Table> header_band(const InvoicePdfModel& m, double cw, const Color& bg) {
    const Color ink = contrast_color(bg);
    const char* title = m.kind == InvoicePdfModel::Kind::Proforma ? "FACTURĂ PROFORMĂ"
                        : m.kind == InvoicePdfModel::Kind::Storno ? "STORNO"
                                                                  : "INVOICE";
    std::vector<std::pair<std::string, std::string>> rows = {
        {"Number", m.invoice_number},
        {"Date", pdf_format::date(m.issue_date)},
        {"Due Date", pdf_format::date(m.due_date)},
    };
    if (m.kind == InvoicePdfModel::Kind::Storno && m.storno_of_invoice_number && !m.storno_of_invoice_number->empty())
        rows.emplace_back("Stornează factura", *m.storno_of_invoice_number);
    return title_band(title, rows, cw, bg, ink, 42);
}

std::vector<Flowable> party_heading(const std::string& heading) {
    return {fixed(heading, style(Face::Bold, 11, 14, kBlack, Align::Left, 4)), HRule{1, kRuleGrey, 10}};
}

// Supplier and customer sit side by side in a three-column table whose middle column is an empty
// gutter 20 wide; for example, cw 500 gives columns 240, 20, 240. Supplier lines are written even
// when their value is empty. The customer's state appears only when it is present and non-empty.
std::shared_ptr<Table> parties(const InvoicePdfModel& m, double cw) {
    const TextStyle line = style(Face::Regular, 10, 14, kBlack, Align::Left, 4);
    std::vector<Flowable> supplier = party_heading("Supplier");
    supplier.push_back(para(m.business_name, style(Face::Bold, 10, 14, kBlack, Align::Left, 4)));
    supplier.push_back(labelled("Country: ", m.business_country, line));
    supplier.push_back(labelled("City: ", m.business_city, line));
    supplier.push_back(labelled("Address: ", m.business_address, line));
    supplier.push_back(labelled("Company Registration Number: ", m.business_cui, line));
    supplier.push_back(labelled("VAT Code: ", m.business_vat_code, line));

    std::vector<Flowable> customer = party_heading("Customer");
    customer.push_back(para(m.client_name, style(Face::Bold, 10, 14, kBlack, Align::Left, 4)));
    customer.push_back(labelled("Country: ", m.client_country.value_or(""), line));
    if (m.client_state && !m.client_state->empty()) customer.push_back(labelled("State: ", *m.client_state, line));
    customer.push_back(labelled("City: ", m.client_city.value_or(""), line));
    customer.push_back(labelled("Address: ", m.client_address, line));
    const TextStyle custom = style(Face::Regular, 9, 14, kCustomGrey, Align::Left, 3);
    // Returns the value of the first custom field with this key, or an empty string when no key
    // matches.
    auto field = [&](const std::string& key) -> std::string {
        for (const auto& [k, v] : m.custom_fields) {
            if (k == key) return v;
        }
        return "";
    };
    // Tax ID and registration number come first when not blank. The loop below then adds every
    // other non-blank field in stored order and skips all entries with these two keys, so a
    // duplicated tax_id shows only its first value.
    if (!blank(field("tax_id"))) customer.push_back(labelled("Tax ID: ", field("tax_id"), custom));
    if (!blank(field("reg_number"))) customer.push_back(labelled("Registration Number: ", field("reg_number"), custom));
    for (const auto& [key, value] : m.custom_fields) {
        if (key == "tax_id" || key == "reg_number" || blank(value)) continue;
        customer.push_back(labelled(key + ": ", value, custom));
    }

    auto table = std::make_shared<Table>();
    const double col = (cw - 20) / 2;
    table->col_widths = {col, 20, col};
    table->rows.push_back(Row{{Cell{supplier}, Cell{}, Cell{customer}}});
    return table;
}

// The fixed columns take 430 with VAT and 270 without, and Description gets the rest, so cw 530
// leaves 100 or 260 for it. The header row is filled and ruled, and the body rows number the lines
// from 1.
std::shared_ptr<Table> items(const InvoicePdfModel& m, double cw, bool any_vat) {
    const std::string cur = m.client_currency;
    struct Column {
        std::string heading;
        double width;
        Align align;
    };
    std::vector<Column> cols;
    if (any_vat) {
        cols = {{"#", 25, Align::Left},         {"Description", cw - 430, Align::Left},
                {"Qty", 50, Align::Right},      {"Unit", 35, Align::Left},
                {"Unit Price (" + cur + ")", 70, Align::Right}, {"VAT %", 55, Align::Right},
                {"Subtotal", 65, Align::Right}, {"VAT (" + cur + ")", 65, Align::Right},
                {"Total", 65, Align::Right}};
    } else {
        cols = {{"#", 25, Align::Left},   {"Description", cw - 270, Align::Left},
                {"Qty", 50, Align::Right}, {"Unit", 35, Align::Left},
                {"Unit Price (" + cur + ")", 80, Align::Right}, {"Total", 80, Align::Right}};
    }
    auto table = std::make_shared<Table>();
    table->splittable = true;
    table->padding = Padding{4, 3, 4, 3};
    for (const auto& c : cols) table->col_widths.push_back(c.width);

    Row head;
    for (const auto& c : cols) head.cells.push_back(Cell{{fixed(c.heading, style(Face::Bold, 9, 14, kBlack, c.align))}, std::nullopt, kHeadFill});
    head.line_above = Line{2, kDark};
    head.line_below = Line{1, kDark};
    table->rows.push_back(std::move(head));

    for (size_t i = 0; i < m.lines.size(); ++i) {
        const auto& l = m.lines[i];
        // The first five values are shared by both layouts, and the appended ones must line up
        // with cols. Without VAT, the single last value, the line subtotal, therefore lands in the
        // Total column.
        std::vector<std::string> values = {std::to_string(i + 1), l.description, pdf_format::quantity(l.quantity), l.unit,
                                           pdf_format::amount(l.unit_price)};
        if (any_vat) {
            values.push_back(pdf_format::vat_rate(l.vat_rate));
            values.push_back(pdf_format::amount(l.subtotal));
            values.push_back(pdf_format::amount(l.vat_amount));
            values.push_back(pdf_format::amount(l.total));
        } else {
            values.push_back(pdf_format::amount(l.subtotal));
        }
        Row row;
        // Row numbers are the same on every invoice.
        row.cells.push_back(Cell{{fixed(values[0], style(Face::Regular, 9, 14, kBlack, cols[0].align))}});
        for (size_t c = 1; c < cols.size(); ++c)
            row.cells.push_back(Cell{{para(values[c], style(Face::Regular, 9, 14, kBlack, cols[c].align))}});
        // Thin light rules separate the items and a heavier dark rule closes the last one; with no
        // lines, the table holds only the header.
        row.line_below = i + 1 < m.lines.size() ? Line{0.5, kRowRule} : Line{2, kDark};
        table->rows.push_back(std::move(row));
    }
    return table;
}

// The Bank, IBAN (grouped by four) and Currency rows always appear, and SWIFT only when non-empty.
// The inner table splits the card width less 20 as 35/65 between labels and right-aligned values;
// for example, width 245 gives 78.75 and 146.25. The text colour is the contrast of the accent
// colour that fills both card rows.
std::shared_ptr<Table> payment_card(const InvoicePdfModel& m, double width, const Color& accent) {
    const Color ink = contrast_color(accent);
    const double inner = width - 20;
    auto details = std::make_shared<Table>();
    details->col_widths = {0.35 * inner, 0.65 * inner};
    details->valign = VAlign::Bottom;
    auto add = [&](const std::string& label, const std::string& value) {
        details->rows.push_back(Row{{Cell{{fixed(label, style(Face::Regular, 8, 9, ink))}},
                                     Cell{{para(value, style(Face::Bold, 9, 10, ink, Align::Right))}}}});
    };
    add("Bank", m.bank_name);
    add("IBAN", pdf_format::iban(m.iban));
    if (!m.swift_code.empty()) add("SWIFT", m.swift_code);
    add("Currency", m.bank_currency);

    auto card = std::make_shared<Table>();
    card->col_widths = {width};
    card->rows.push_back(Row{{Cell{{fixed("Payment Details", style(Face::Bold, 10, 14, ink))}, Padding{10, 10, 6, 10}, accent}}});
    card->rows.push_back(Row{{Cell{{details}, Padding{0, 10, 10, 10}, accent}}});
    return card;
}

// Conversion applies only when the client currency differs from the invoice currency. Then a rate
// line "1 client = rate invoice" comes before the table, a row of currency names heads it, and
// each amount row shows the plain value and then the converted one. Without conversion, a single
// column shows only the *_converted values.
std::vector<Flowable> totals(const InvoicePdfModel& m, double inner_width, const Color& bg, bool any_vat) {
    const Color ink = contrast_color(bg);
    const bool convert = m.client_currency != m.invoice_currency;
    std::vector<Flowable> out;
    if (convert) {
        out.push_back(para("1 " + m.client_currency + " = " + pdf_format::amount(m.exchange_rate) + " " + m.invoice_currency,
                           style(Face::Italic, 8, 9, ink, Align::Right, 6)));
    }
    auto table = std::make_shared<Table>();
    const int amount_cols = convert ? 2 : 1;
    // Each amount column is 90 wide and the label takes the rest; for example, inner width 237
    // leaves 147 with one amount column and 57 with two.
    table->col_widths = {inner_width - 90.0 * amount_cols};
    for (int i = 0; i < amount_cols; ++i) table->col_widths.push_back(90);
    table->padding = Padding{2, 0, 2, 0};
    table->valign = VAlign::Middle;
    auto label = [&](const std::string& text, Face face) { return Cell{{fixed(text, style(face, 8, 9, ink))}}; };
    auto value = [&](const std::string& text) { return Cell{{para(text, style(Face::Bold, 9, 10, ink, Align::Right))}}; };
    auto add = [&](const std::string& text, Face face, const std::string& plain, const std::string& converted) {
        Row row;
        row.cells.push_back(label(text, face));
        if (convert) row.cells.push_back(value(pdf_format::amount(plain)));
        row.cells.push_back(value(pdf_format::amount(converted)));
        return row;
    };
    if (convert) {
        table->rows.push_back(Row{{Cell{}, Cell{{fixed(m.client_currency, style(Face::Italic, 8, 9, ink, Align::Right))}},
                                   Cell{{fixed(m.invoice_currency, style(Face::Italic, 8, 9, ink, Align::Right))}}}});
    }
    // Subtotal and VAT rows appear only when some line has VAT. TOTAL always comes last, ruled
    // above in the text colour and given extra top padding.
    if (any_vat) {
        table->rows.push_back(add("Subtotal", Face::Regular, m.subtotal, m.subtotal_converted));
        table->rows.push_back(add("VAT", Face::Regular, m.total_vat, m.total_vat_converted));
    }
    Row total = add("TOTAL", Face::Bold, m.total_amount, m.total_amount_converted);
    total.line_above = Line{1, ink};
    for (auto& cell : total.cells) cell.padding = Padding{8, 0, 2, 0};
    table->rows.push_back(std::move(total));
    out.push_back(table);
    return out;
}

// Splits the width in halves, and each child width is its half less the cell padding on both
// sides: 2 × 10 for the payment card and 2 × 14 for the totals. Both cells are filled with the
// background colour.
std::shared_ptr<Table> bottom_block(const InvoicePdfModel& m, double cw, const Color& bg, const Color& accent,
                                    bool any_vat) {
    auto block = std::make_shared<Table>();
    block->col_widths = {0.5 * cw, 0.5 * cw};
    Cell left{{payment_card(m, 0.5 * cw - 20, accent)}, Padding::all(10), bg, VAlign::Middle};
    Cell right{totals(m, 0.5 * cw - 28, bg, any_vat), Padding::all(14), bg, VAlign::Top};
    block->rows.push_back(Row{{std::move(left), std::move(right)}});
    return block;
}

// A single full-width filled cell that holds the notes paragraph.
std::shared_ptr<Table> notes_box(const std::string& notes, double cw) {
    auto box = std::make_shared<Table>();
    box->col_widths = {cw};
    box->rows.push_back(Row{{Cell{{para(notes, style(Face::Regular, 9, 13, kCustomGrey))}, Padding{14, 16, 14, 16}, kNotesFill}}});
    return box;
}

}  // namespace

// Falls back on the default page colour when parse_hex yields nothing for the client's text.
Color client_color(const std::string& text) { return Color::parse_hex(text).value_or(*Color::parse_hex("#f8f9fa")); }

// Computes relative luminance with the sRGB linearisation and channel weights, then returns black
// above 0.5 and white otherwise. Example: grey with channels 0.5 rounds to 128/255, which
// linearises to about 0.216, so l is about 0.216 and the text is white; pure white gives l = 1 and
// black text.
Color contrast_color(const Color& c) {
    auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // Colours come from two hex digits per channel; use those exact values.
    auto channel = [](double v) { return std::round(v * 255) / 255; };
    const double l = 0.2126 * linear(channel(c.r)) + 0.7152 * linear(channel(c.g)) + 0.0722 * linear(channel(c.b));
    return l > 0.5 ? Color{0, 0, 0} : Color{1, 1, 1};
}

std::vector<Flowable> invoice_pdf_blocks(const InvoicePdfModel& m, double cw) {
    const Color bg = client_color(m.background_color);
    const Color accent = client_color(m.accent_color);
    bool any_vat = false;
    // One line with VAT is enough to switch the whole item table and the totals to the VAT layout.
    for (const auto& l : m.lines) any_vat = any_vat || l.has_vat;
    std::vector<Flowable> blocks = {header_band(m, cw, bg), parties(m, cw), items(m, cw, any_vat),
                                    bottom_block(m, cw, bg, accent, any_vat)};
    if (!blank(m.notes)) blocks.push_back(notes_box(m.notes, cw));
    return blocks;
}

void write_invoice_pdf(const InvoicePdfModel& model, const std::filesystem::path& fonts_dir,
                       const std::filesystem::path& output) {
    // Fonts are loaded before rendering, and the default PageGeometry supplies the content width
    // that the blocks are built for.
    load_fonts(fonts_dir);
    const PageGeometry page;
    render_pdf(output, invoice_pdf_blocks(model, page.content_width()), 32, page, "Invoice " + model.invoice_number);
}

}  // namespace quorvel
