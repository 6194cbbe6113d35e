#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "efactura/model.h"

namespace efactura {

// Writes a UBLInvoice as the one XML file shape the national system receives from us.
class UBLInvoiceGenerator {
public:
    using ErrorLog = std::function<void(const std::string&)>;

    // Failures go to `error_log`; by default to standard error.
    explicit UBLInvoiceGenerator(ErrorLog error_log = {});

    // Writes the file; false on any failure, which is logged as "Error generating UBL invoice: ...".
    bool generate(const UBLInvoice& invoice, const std::filesystem::path& output_path) const;

    // The document's exact bytes; throws std::invalid_argument when a required value is missing.
    static std::string to_xml(const UBLInvoice& invoice);

private:
    ErrorLog error_log_;
};

}  // namespace efactura
