#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// A small page-layout kit for drawn PDF documents: paragraphs with exact leading, rules,
// tables with padding, backgrounds, alignment and lines, and pages filled top to bottom.
// Only tables marked splittable break across pages, and only between rows.
namespace quorvel::pdf {

struct Color {
    double r = 0, g = 0, b = 0;
    static Color rgb(int r, int g, int b) { return Color{r / 255.0, g / 255.0, b / 255.0}; }
    // "#rrggbb"; nothing when the text is not such a colour.
    static std::optional<Color> parse_hex(const std::string& text);
    std::string to_hex() const;
};

enum class Face { Regular, Bold, Italic, BoldItalic };
enum class Align { Left, Right, Center };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    Face face = Face::Regular;
    double size = 10;
    double leading = 14;
    Color color;
    Align align = Align::Left;
    double space_after = 0;
};

// A run of text drawn in its own face (a bold label before a regular value).
struct Run {
    std::string text;
    std::optional<Face> face;
};

struct Paragraph {
    std::vector<Run> runs;
    TextStyle style;
    // The same in every document (a heading, a label): its layout is kept for the next one.
    bool fixed = false;
};

struct HRule {
    double thickness = 1;
    Color color;
    double space_after = 0;
};

struct Spacer {
    double height = 0;
};

struct Table;
using Flowable = std::variant<Paragraph, HRule, Spacer, std::shared_ptr<Table>>;

struct Padding {
    double top = 0, right = 0, bottom = 0, left = 0;
    static Padding all(double p) { return {p, p, p, p}; }
    static Padding sym(double vertical, double horizontal) { return {vertical, horizontal, vertical, horizontal}; }
};

struct Cell {
    std::vector<Flowable> content;
    std::optional<Padding> padding;    // table default when absent
    std::optional<Color> background;
    std::optional<VAlign> valign;      // table default when absent
    int span = 1;                      // columns the cell covers, from its own
};

struct Line {
    double thickness = 1;
    Color color;
};

struct Row {
    std::vector<Cell> cells;
    std::optional<Line> line_above;
    std::optional<Line> line_below;
};

struct Table {
    std::vector<double> col_widths;
    std::vector<Row> rows;
    Padding padding;
    VAlign valign = VAlign::Top;
    bool splittable = false;  // may break between rows across pages

    double width() const;
};

// Runs of blanks and line breaks become one blank, as every drawn value wants.
std::string collapse_whitespace(const std::string& text);

struct PageGeometry {
    double width = 595.2756;
    double height = 841.8898;
    double margin = 28;
    double content_width() const { return width - 2 * margin; }
    double content_height() const { return height - 2 * margin; }
};

// The four font files of the family, loaded once per process; throws naming a missing file.
void load_fonts(const std::filesystem::path& dir);

// Width in points of one line of text in the family's face and size (fonts must be loaded).
double measure_text(const std::string& text, Face face, double size);

// Lays the blocks out on pages, `gap` points apart, and writes the PDF. Throws on failure
// (a missing font, a block taller than a page, an unwritable file).
void render_pdf(const std::filesystem::path& output, const std::vector<Flowable>& blocks, double gap,
                const PageGeometry& page = {}, const std::string& title = "");

}  // namespace quorvel::pdf
