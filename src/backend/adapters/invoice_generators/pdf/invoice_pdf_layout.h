#pragma once

#include <filesystem>

#include "adapters/invoice_generators/pdf/invoice_pdf_model.h"
#include "adapters/pdf_layout/layout.h"

namespace quorvel {

// The page's blocks, top to bottom: header band, parties, items, payment and totals, notes.
std::vector<pdf::Flowable> invoice_pdf_blocks(const InvoicePdfModel& model, double content_width);

// A client colour, or the page default when it is absent or not "#rrggbb".
pdf::Color client_color(const std::string& text);
// Black on light colours, white on dark ones (by relative luminance).
pdf::Color contrast_color(const pdf::Color& background);

// Writes the invoice as an A4 PDF; throws on failure.
void write_invoice_pdf(const InvoicePdfModel& model, const std::filesystem::path& fonts_dir,
                       const std::filesystem::path& output);

}  // namespace quorvel
