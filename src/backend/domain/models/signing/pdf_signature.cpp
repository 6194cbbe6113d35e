/*
 * Rounds each corner on its own, so the width and height can each shift by one point.
 */
#include "domain/models/signing/pdf_signature.h"

#include <cmath>

namespace quorvel {

SignatureBox SignatureBox::from(double x, double y, double width, double height) {
    auto round = [](double v) { return static_cast<int>(std::lround(v)); };
    return {round(x), round(y), round(x + width), round(y + height)};
}

}  // namespace quorvel
