#pragma once

#include <cairo-pdf.h>
#include <cairo.h>

#include <filesystem>
#include <string>

namespace quorvel::testing {

// A small PDF with the given number of pages, each holding a line of text, as the program's own
// generators write them (classic cross-reference table).
inline void write_sample_pdf(const std::filesystem::path& path, int pages = 1) {
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 595, 842);
    cairo_t* cr = cairo_create(surface);
    for (int i = 0; i < pages; ++i) {
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 14);
        cairo_move_to(cr, 72, 100);
        cairo_show_text(cr, ("Factura F-1, pagina " + std::to_string(i + 1)).c_str());
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace quorvel::testing
