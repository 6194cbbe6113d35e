#pragma once

#include <string>

#include "application/errors/errors.h"

namespace quorvel {

// The file forms an invoice can be asked for; only pdf and xml are generated.
inline void check_invoice_file_format(const std::string& format) {
    if (format != "html" && format != "xml" && format != "pdf")
        throw InvalidFormatError("Format must be 'html', 'xml', or 'pdf'");
}

}  // namespace quorvel
