#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "adapters/pdf_layout/layout.h"

// Blocks that more than one drawn document is made of.
namespace quorvel::pdf {

TextStyle style(Face face, double size, double leading, Color color, Align align = Align::Left, double after = 0);

Paragraph para(std::string text, TextStyle style);
// A heading or label that every document of its kind shows alike.
Paragraph fixed(std::string text, TextStyle style);

// Width of the widest of the values in a face and size (fonts must be loaded).
double widest(const std::vector<std::string>& values, Face face, double size);

// The band across the top of a page: the title on the left and, pushed to the right edge,
// label and value pairs (labels `label_width` wide), in `ink` on `background`.
std::shared_ptr<Table> title_band(const std::string& title, const std::vector<std::pair<std::string, std::string>>& details,
                                  double content_width, const Color& background, const Color& ink, double label_width);

}  // namespace quorvel::pdf
