#pragma once

#include <string>

#include "domain/models/bank_account/bank_account.h"
#include "domain/models/business/business.h"
#include "domain/models/clients/client.h"
#include "domain/models/invoices/invoice.h"

namespace quorvel {

// Writes one file form of an invoice (PDF, UBL XML).
class IInvoiceFileGenerator {
public:
    virtual ~IInvoiceFileGenerator() = default;
    // True when the file was written to `output_path`; false on any failure, which is logged.
    virtual bool generate(const Invoice& invoice, const Business& company_info, const Client& client,
                          const BankAccount& bank_account, const std::string& output_path) = 0;
    // Why the format cannot be produced from these records (data it needs and they lack), as
    // text for the user; empty when nothing stands in the way.
    virtual std::string missing_data(const Invoice&, const Business&, const Client&) const { return {}; }
    // The format's file extension without the dot: "pdf", "xml".
    virtual std::string get_file_extension() const = 0;
};

}  // namespace quorvel
