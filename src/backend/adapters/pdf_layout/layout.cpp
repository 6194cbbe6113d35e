/*
 * Draws a tree of paragraphs, rules, spacers and tables into a PDF with Cairo and Pango, flowing
 * the blocks down pages. render_pdf walks the blocks, asks a per-document Renderer for their
 * heights, starts a new page when a block or a splittable table's row does not fit, and draws. The
 * Renderer lays each paragraph out once through the per-thread Pango contexts in ThreadPango and
 * caches layouts by text, faces, size and width. load_fonts must run first, or measure_text and
 * render_pdf throw. All three hold one process-wide mutex, so only one of them runs at a time.
 */
#include "adapters/pdf_layout/layout.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace quorvel::pdf {
namespace {

// Every Face is requested under this one family, differing only in weight and style.
constexpr const char* kFamily = "IBM Plex Sans";

struct FontFile {
    Face face;
    const char* file;
};
constexpr FontFile kFontFiles[] = {
    {Face::Regular, "IBMPlexSans-Regular.ttf"},
    {Face::Bold, "IBMPlexSans-Bold.ttf"},
    {Face::Italic, "IBMPlexSans-Italic.ttf"},
    {Face::BoldItalic, "IBMPlexSans-BoldItalic.ttf"},
};

// Font registration is process-wide and drawing is rare, so one document at a time.
std::mutex render_mutex;
// Set once all four files are registered. It is guarded by render_mutex and never reset.
bool fonts_loaded = false;

// Calls Free only for non-null pointers, so an empty unique_ptr needs no check.
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const {
        if (p) Free(p);
    }
};
// GObject types are released by dropping a reference, which lets layouts be held by both a caller
// and the caches below.
void unref_gobject(void* p) { g_object_unref(p); }
using LayoutPtr = std::unique_ptr<PangoLayout, Deleter<void, unref_gobject>>;
using ContextPtr = std::unique_ptr<PangoContext, Deleter<void, unref_gobject>>;
using FontDescPtr = std::unique_ptr<PangoFontDescription, Deleter<PangoFontDescription, pango_font_description_free>>;

FontDescPtr font_desc(Face face, double size) {
    FontDescPtr d(pango_font_description_new());
    pango_font_description_set_family(d.get(), kFamily);
    pango_font_description_set_weight(d.get(), face == Face::Bold || face == Face::BoldItalic ? PANGO_WEIGHT_BOLD
                                                                                               : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d.get(), face == Face::Italic || face == Face::BoldItalic ? PANGO_STYLE_ITALIC
                                                                                                : PANGO_STYLE_NORMAL);
    // An absolute size is in device units, which are PDF points here; PANGO_SCALE turns it into
    // Pango units.
    pango_font_description_set_absolute_size(d.get(), size * PANGO_SCALE);
    return d;
}

// A Pango context as the layouts drawn on `surface` get it, at 72 dots per inch. Its font
// options (hinting, metrics rounding) come from the kind of surface, not from its size.
ContextPtr context_for(cairo_surface_t* surface) {
    cairo_t* cr = cairo_create(surface);
    ContextPtr context(pango_cairo_create_context(cr));
    // The context keeps the font options it read from the surface, so the temporary cairo_t can be
    // destroyed at once.
    cairo_destroy(cr);
    // At 72 dpi, one Pango point equals one PDF user unit.
    pango_cairo_context_set_resolution(context.get(), 72);
    return context;
}

// Pango's default font map is per thread, so each thread keeps its own contexts and font
// descriptions and reuses them for every document it draws.
class ThreadPango {
public:
    // Created on each thread's first call and destroyed when that thread ends.
    static ThreadPango& get() {
        thread_local ThreadPango instance;
        return instance;
    }

    // Lays text out for a PDF page.
    PangoContext* pdf() { return pdf_.get(); }
    // Measures single lines as they always were: on an image surface, with hinted metrics.
    PangoContext* image() { return image_.get(); }

    // Layouts of fixed texts (headings, labels), kept from one document to the next.
    std::unordered_map<std::string, LayoutPtr>& fixed_layouts() { return fixed_; }

    // A linear search that compares sizes exactly. The list grows by one description for each new
    // face and size pair and is never pruned. Returned pointers stay valid as the vector grows,
    // because each entry owns its description through a unique_ptr.
    const PangoFontDescription* font(Face face, double size) {
        for (const auto& f : fonts_) {
            if (f.face == face && f.size == size) return f.desc.get();
        }
        fonts_.push_back(Font{face, size, font_desc(face, size)});
        return fonts_.back().desc.get();
    }

private:
    ThreadPango() {
        // A 1×1 PDF surface that writes to no stream serves only to give the context PDF font
        // options; it is destroyed once the context exists.
        cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(nullptr, nullptr, 1, 1);
        pdf_ = context_for(pdf);
        cairo_surface_destroy(pdf);
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        image_ = context_for(image);
        cairo_surface_destroy(image);
    }

    struct Font {
        Face face;
        double size;
        FontDescPtr desc;
    };
    ContextPtr pdf_;
    ContextPtr image_;
    std::vector<Font> fonts_;
    std::unordered_map<std::string, LayoutPtr> fixed_;
};

// Draws blocks on one document. Every paragraph is laid out once: its height is kept for the
// row and table heights that ask for it again, its layout until the paragraph is drawn.
class Renderer {
public:
    // Lives for one render_pdf call. Its caches are keyed by the addresses of paragraphs and rows,
    // so the blocks must stay alive and in place while it is used.
    Renderer(cairo_t* cr, ThreadPango& pango) : cr_(cr), pango_(pango) {}

    // Dispatches on the flowable's variant to the matching height_of overload.
    double height(const Flowable& f, double width) {
        return std::visit([&](const auto& v) { return height_of(v, width); }, f);
    }

    void draw(const Flowable& f, double x, double y, double width) {
        std::visit([&](const auto& v) { draw_item(v, x, y, width); }, f);
    }

    // A row is as tall as its tallest cell, padding included, and cells past the last column are
    // ignored. The result is cached by row address, so the table's widths must not change during
    // the document.
    double row_height(const Table& t, const Row& row) {
        if (auto it = row_heights_.find(&row); it != row_heights_.end()) return it->second;
        double h = 0;
        size_t col = 0;
        for (const Cell& cell : row.cells) {
            if (col >= t.col_widths.size()) break;
            const double w = span_width(t, cell, col);
            const Padding p = cell.padding.value_or(t.padding);
            // A cell's own padding, when set, replaces the table's on all four sides.
            h = std::max(h, content_height(cell, w - p.left - p.right) + p.top + p.bottom);
        }
        row_heights_.emplace(&row, h);
        return h;
    }

    void draw_row(const Table& t, const Row& row, double x, double y) {
        const double h = row_height(t, row);
        double cx = x;
        size_t col = 0;
        for (const Cell& cell : row.cells) {
            if (col >= t.col_widths.size()) break;
            const double w = span_width(t, cell, col);
            // Backgrounds fill the full row height so the cells of one row line up; content is
            // then aligned within the padded area.
            if (cell.background) {
                set_color(*cell.background);
                cairo_rectangle(cr_, cx, y, w, h);
                cairo_fill(cr_);
            }
            const Padding p = cell.padding.value_or(t.padding);
            const double inner_w = w - p.left - p.right;
            const double inner_h = h - p.top - p.bottom;
            const double content_h = content_height(cell, inner_w);
            double cy = y + p.top;
            switch (cell.valign.value_or(t.valign)) {
                case VAlign::Top: break;
                // For content 20 points high in an inner height of 50, Middle starts it 15 points
                // down and Bottom starts it 30 points down.
                case VAlign::Middle: cy += (inner_h - content_h) / 2; break;
                case VAlign::Bottom: cy += inner_h - content_h; break;
            }
            for (const auto& f : cell.content) {
                draw(f, cx + p.left, cy, inner_w);
                cy += height(f, inner_w);
            }
            cx += w;
        }
        // Lines are drawn after all cells, so backgrounds never cover them. They span the whole
        // table width, not only the cells present.
        if (row.line_above) stroke_line(*row.line_above, x, y, t.width());
        if (row.line_below) stroke_line(*row.line_below, x, y + h, t.width());
    }

private:
    // The width of the columns the cell covers from `col`; moves `col` past them.
    static double span_width(const Table& t, const Cell& cell, size_t& col) {
        double w = 0;
        // A span below 1 counts as 1 and is cut at the last column. For example, span 3 from
        // column 2 of four covers columns 2 and 3.
        const size_t end = std::min(t.col_widths.size(), col + static_cast<size_t>(std::max(1, cell.span)));
        for (; col < end; ++col) w += t.col_widths[col];
        return w;
    }

    struct Laid {
        double width = 0;
        double height = 0;
        LayoutPtr layout;  // released once drawn
    };

    double content_height(const Cell& cell, double width) {
        double h = 0;
        for (const auto& f : cell.content) h += height(f, width);
        return h;
    }

    // Adds a reference, so the caller and the cache each own one.
    static LayoutPtr ref(PangoLayout* layout) { return LayoutPtr(static_cast<PangoLayout*>(g_object_ref(layout))); }

    // The paragraph laid out at `width`; nothing when it has no text. Paragraphs with the same
    // text, faces, size and width share one layout (a column repeats its units and rates), and
    // those of fixed texts are kept for the next document.
    LayoutPtr layout_for(const Paragraph& p, double width) {
        // The key joins the raw bytes of the size, the width, the base face and each styled run's
        // face and byte range, then the text. Paragraphs that differ in any of these never share a
        // layout.
        std::string text;
        std::string key;
        auto put = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
        put(p.style.size);
        put(width);
        put(p.style.face);
        std::vector<std::pair<Face, std::pair<size_t, size_t>>> faces;
        for (const auto& run : p.runs) {
            // Each run is collapsed on its own, so a whitespace-only run adds nothing. The
            // recorded face ranges are byte offsets into the joined text.
            const std::string piece = collapse_whitespace(run.text);
            // Only runs that have their own face and visible text get an attribute; the rest take
            // the paragraph's face.
            if (run.face && !piece.empty()) {
                faces.push_back({*run.face, {text.size(), text.size() + piece.size()}});
                put(faces.back().first);
                put(faces.back().second.first);
                put(faces.back().second.second);
            }
            text += piece;
        }
        // A paragraph with no visible text has no layout; its height is only its space_after.
        if (text.empty()) return nullptr;
        key += text;
        // Fixed texts go to the per-thread cache, which outlives this document; all others go to
        // this renderer's cache.
        auto& cache = p.fixed ? pango_.fixed_layouts() : shared_;
        if (auto it = cache.find(key); it != cache.end()) return ref(it->second.get());

        LayoutPtr layout(pango_layout_new(pango_.pdf()));
        pango_layout_set_font_description(layout.get(), pango_.font(p.style.face, p.style.size));
        // The width is given in Pango units, at least 1 point. Words longer than the width break
        // between characters.
        pango_layout_set_width(layout.get(), static_cast<int>(std::max(1.0, width) * PANGO_SCALE));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
        PangoAttrList* attrs = pango_attr_list_new();
        for (const auto& [face, range] : faces) {
            PangoAttribute* a = pango_attr_font_desc_new(pango_.font(face, p.style.size));
            // Attribute ranges are byte offsets into the UTF-8 text.
            a->start_index = static_cast<guint>(range.first);
            a->end_index = static_cast<guint>(range.second);
            pango_attr_list_insert(attrs, a);
        }
        pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
        pango_layout_set_attributes(layout.get(), attrs);
        // The layout holds its own reference to the list, so this one can be dropped.
        pango_attr_list_unref(attrs);
        // Once a cache holds kSharedLayouts entries, new layouts are no longer stored; this limit
        // applies to the per-thread fixed cache too.
        if (cache.size() < kSharedLayouts) cache.emplace(std::move(key), ref(layout.get()));
        return layout;
    }

    // Lays the paragraph out again when it is new or asked for at another width. For example,
    // three lines at leading 10 with space_after 4 give a height of 34.
    Laid& laid(const Paragraph& p, double width) {
        auto [it, added] = paragraphs_.try_emplace(&p);
        Laid& l = it->second;
        if (added || l.width != width) {
            l.width = width;
            l.layout = layout_for(p, width);
            l.height = (l.layout ? pango_layout_get_line_count(l.layout.get()) * p.style.leading : 0) + p.style.space_after;
        }
        return l;
    }

    double height_of(const Paragraph& p, double width) { return laid(p, width).height; }
    double height_of(const HRule& r, double) { return r.thickness + r.space_after; }
    double height_of(const Spacer& s, double) { return s.height; }
    // A table's height is the sum of its row heights whatever width is passed, since its own
    // column widths decide.
    double height_of(const std::shared_ptr<Table>& t, double) {
        double h = 0;
        for (const auto& row : t->rows) h += row_height(*t, row);
        return h;
    }

    void draw_item(const Paragraph& p, double x, double y, double width) {
        Laid& l = laid(p, width);
        // A layout released after drawing is rebuilt, so the same paragraph can be drawn more than
        // once.
        if (!l.layout) l.layout = layout_for(p, width);  // drawn once already
        if (!l.layout) return;
        PangoLayout* layout = l.layout.get();
        set_color(p.style.color);
        int i = 0;
        for (GSList* it = pango_layout_get_lines_readonly(layout); it != nullptr; it = it->next, ++i) {
            auto* line = static_cast<PangoLayoutLine*>(it->data);
            PangoRectangle logical;
            pango_layout_line_get_extents(line, nullptr, &logical);
            const double line_w = logical.width / static_cast<double>(PANGO_SCALE);
            const double line_h = logical.height / static_cast<double>(PANGO_SCALE);
            // Logical y is negative above the baseline, so its negation is the ascent.
            const double ascent = -logical.y / static_cast<double>(PANGO_SCALE);
            double lx = x;
            if (p.style.align == Align::Right) lx = x + width - line_w;
            else if (p.style.align == Align::Center) lx = x + (width - line_w) / 2;
            // Each line sits centred in its own slot of exactly `leading` points.
            const double baseline = y + i * p.style.leading + (p.style.leading - line_h) / 2 + ascent;
            cairo_move_to(cr_, lx, baseline);
            pango_cairo_show_layout_line(cr_, line);
        }
        // Drops the layout once drawn; the cached height stays for later row measurements.
        l.layout.reset();
    }
    void draw_item(const HRule& r, double x, double y, double width) {
        // The stroke is centred on y + thickness/2, so the rule occupies y to y + thickness.
        stroke_line(Line{r.thickness, r.color}, x, y + r.thickness / 2, width);
    }
    void draw_item(const Spacer&, double, double, double) {}
    // Rows are drawn downward from y, each moving y by its cached height.
    void draw_item(const std::shared_ptr<Table>& t, double x, double y, double) {
        for (const auto& row : t->rows) {
            draw_row(*t, row, x, y);
            y += row_height(*t, row);
        }
    }

    void stroke_line(const Line& line, double x, double y, double width) {
        set_color(line.color);
        cairo_set_line_width(cr_, line.thickness);
        cairo_move_to(cr_, x, y);
        cairo_line_to(cr_, x + width, y);
        cairo_stroke(cr_);
    }
    void set_color(const Color& c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }

    cairo_t* cr_;
    ThreadPango& pango_;
    // Keyed by address, so each paragraph object is laid out once per renderer unless its width
    // changes.
    std::unordered_map<const Paragraph*, Laid> paragraphs_;
    std::unordered_map<const Row*, double> row_heights_;
    // Bounded: most texts of a long table are its own, and each layout holds its glyphs.
    static constexpr size_t kSharedLayouts = 256;
    std::unordered_map<std::string, LayoutPtr> shared_;
};

void check_cairo(cairo_status_t status, const std::string& what) {
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(what + ": " + cairo_status_to_string(status));
}

}  // namespace

// Accepts only "#rrggbb" with hex digits of either case. "#FF8000" passes 255, 128 and 0 to
// Color::rgb; anything else gives nothing.
std::optional<Color> Color::parse_hex(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        const std::string part = text.substr(1 + 2 * i, 2);
        if (part.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
        v[i] = std::stoi(part, nullptr, 16);
    }
    return Color::rgb(v[0], v[1], v[2]);
}

std::string Color::to_hex() const {
    char buf[8];
    // Each channel is scaled to 0–255 and rounded, so 0.5 becomes 128.
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<int>(std::lround(r * 255)),
                  static_cast<int>(std::lround(g * 255)), static_cast<int>(std::lround(b * 255)));
    return buf;
}

double Table::width() const {
    double w = 0;
    for (double c : col_widths) w += c;
    return w;
}

// Runs of ASCII whitespace become one space and leading whitespace is dropped, but a trailing run
// keeps one space. "  a \n b  " becomes "a b ".
std::string collapse_whitespace(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v') {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out.push_back(' ');
        blank = false;
        out.push_back(c);
    }
    if (blank && !out.empty()) out.push_back(' ');
    return out;
}

// Checks that all four files exist on every call, even after the first load, so a bad directory is
// still reported. Registration itself happens once per process.
void load_fonts(const std::filesystem::path& dir) {
    std::lock_guard lock(render_mutex);
    for (const auto& f : kFontFiles) {
        const auto path = dir / f.file;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) throw std::runtime_error("Font file not found: " + path.string());
    }
    if (fonts_loaded) return;
    for (const auto& f : kFontFiles) {
        const auto path = (dir / f.file).string();
        // Files are added to fontconfig's current configuration. If one fails, fonts_loaded stays
        // false, so the next call tries all four again.
        if (!FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path.c_str())))
            throw std::runtime_error("Cannot load font file: " + path);
    }
    fonts_loaded = true;
}

// Measures one line on the image context with no width limit, so the text never wraps; the result
// is its full logical width in points.
double measure_text(const std::string& text, Face face, double size) {
    std::lock_guard lock(render_mutex);
    if (!fonts_loaded) throw std::runtime_error("Fonts are not loaded");
    ThreadPango& pango = ThreadPango::get();
    LayoutPtr layout(pango_layout_new(pango.image()));
    pango_layout_set_font_description(layout.get(), pango.font(face, size));
    const std::string line = collapse_whitespace(text);
    pango_layout_set_text(layout.get(), line.c_str(), static_cast<int>(line.size()));
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    return logical.width / static_cast<double>(PANGO_SCALE);
}

// Flows the blocks down pages of `page` inside its margins, `gap` points apart, and writes the PDF
// to `output`.
void render_pdf(const std::filesystem::path& output, const std::vector<Flowable>& blocks, double gap,
                const PageGeometry& page, const std::string& title) {
    std::lock_guard lock(render_mutex);
    if (!fonts_loaded) throw std::runtime_error("Fonts are not loaded");
    cairo_surface_t* surface = cairo_pdf_surface_create(output.c_str(), page.width, page.height);
    // The guards free the surface and the context on every path, including the throws below.
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface_guard(surface, cairo_surface_destroy);
    // Cairo reports creation errors through the surface status rather than a null pointer.
    check_cairo(cairo_surface_status(surface), "Cannot create " + output.string());
    if (!title.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Quorvel");
    cairo_t* cr = cairo_create(surface);
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr_guard(cr, cairo_destroy);

    // A fresh renderer for each document, so its paragraph and row caches never hold addresses
    // from another document.
    Renderer r(cr, ThreadPango::get());
    const double width = page.content_width();
    const double top = page.margin;
    const double bottom = page.height - page.margin;
    double y = top;
    bool page_empty = true;
    auto new_page = [&] {
        cairo_show_page(cr);
        y = top;
        page_empty = true;
    };
    for (const auto& block : blocks) {
        // No gap is added at the top of a page. When the gap alone reaches the bottom, the next
        // block starts a new page instead.
        if (!page_empty) {
            if (y + gap >= bottom) new_page();
            else y += gap;
        }
        const auto* table = std::get_if<std::shared_ptr<Table>>(&block);
        // Splittable tables are placed one row at a time, so a page break can fall between rows.
        if (table != nullptr && (*table)->splittable) {
            for (const auto& row : (*table)->rows) {
                const double h = r.row_height(**table, row);
                // A 0.01-point tolerance keeps content that fits, up to rounding, on the current
                // page.
                if (y + h > bottom + 0.01) {
                    // An error only when even an empty page cannot hold the row; otherwise the row
                    // moves to a new page.
                    if (page_empty) throw std::runtime_error("A table row is taller than a page");
                    new_page();
                }
                r.draw_row(**table, row, page.margin, y);
                y += h;
                page_empty = false;
            }
            continue;
        }
        const double h = r.height(block, width);
        if (y + h > bottom + 0.01) {
            // A block taller than the page's content area cannot fit on any page, so it fails
            // instead of being moved.
            if (h > page.content_height()) throw std::runtime_error("A block is too tall to fit on a page");
            new_page();
        }
        r.draw(block, page.margin, y, width);
        y += h;
        page_empty = false;
    }
    // The context is destroyed before the surface is finished. Finishing writes the file, so write
    // errors show only in the status checked next.
    cr_guard.reset();
    cairo_surface_finish(surface);
    check_cairo(cairo_surface_status(surface), "Cannot write " + output.string());
}

}  // namespace quorvel::pdf
