#pragma once

#include <string>

namespace quorvel {

// Generated invoice files are named after the invoice: F-1.pdf, F-1.xml.
struct InvoiceFileNamingService {
    static std::string get_filename(const std::string& invoice_number, const std::string& format) {
        return invoice_number + "." + format;
    }
};

}  // namespace quorvel
