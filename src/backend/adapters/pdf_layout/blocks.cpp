/*
 * Builders for the layout tree: text styles, paragraphs with a single run that carries no face of
 * its own, and the coloured title band, whose column widths come from measured text.
 */
#include "adapters/pdf_layout/blocks.h"

#include <algorithm>

namespace quorvel::pdf {

TextStyle style(Face face, double size, double leading, Color color, Align align, double after) {
    return TextStyle{face, size, leading, color, align, after};
}

Paragraph para(std::string text, TextStyle style) { return Paragraph{{Run{std::move(text), std::nullopt}}, style}; }

Paragraph fixed(std::string text, TextStyle style) {
    Paragraph p = para(std::move(text), style);
    // The renderer keeps the layouts of fixed paragraphs in a per-thread cache that outlasts one
    // document.
    p.fixed = true;
    return p;
}

double widest(const std::vector<std::string>& values, Face face, double size) {
    double w = 0;
    for (const auto& v : values) w = std::max(w, measure_text(v, face, size));
    return w;
}

std::shared_ptr<Table> title_band(const std::string& title, const std::vector<std::pair<std::string, std::string>>& details,
                                  double content_width, const Color& background, const Color& ink, double label_width) {
    const double cw = content_width;
    std::vector<std::string> values;
    for (const auto& d : details) values.push_back(d.second);
    // Six points of slack beyond the widest value set in bold at 9 points.
    const double value_w = widest(values, Face::Bold, 9) + 6;
    auto block = std::make_shared<Table>();
    // An empty first column pushes the pairs against the band's right padding.
    block->col_widths = {std::max(0.0, 0.55 * cw - 32 - (label_width + value_w)), label_width, value_w};
    block->valign = VAlign::Bottom;
    for (const auto& [label, value] : details) {
        block->rows.push_back(Row{{Cell{}, Cell{{fixed(label, style(Face::Regular, 8, 9, ink))}},
                                   Cell{{para(value, style(Face::Bold, 9, 10, ink, Align::Right))}}}});
    }
    auto band = std::make_shared<Table>();
    band->col_widths = {0.45 * cw, 0.55 * cw};
    band->padding = Padding::all(16);
    band->valign = VAlign::Middle;
    band->rows.push_back(Row{{Cell{{fixed(title, style(Face::Bold, 24, 30, ink))}, std::nullopt, background},
                              Cell{{block}, std::nullopt, background}}});
    return band;
}

}  // namespace quorvel::pdf
