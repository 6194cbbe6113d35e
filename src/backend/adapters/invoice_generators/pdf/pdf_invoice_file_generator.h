#pragma once

#include <filesystem>
#include <string>

#include "adapters/invoice_generators/pdf/invoice_pdf_model.h"
#include "domain/interfaces/i_invoice_file_generator.h"

namespace quorvel {

// The page's values gathered from the invoice, the business, the client and the bank account.
InvoicePdfModel invoice_pdf_model(const Invoice& invoice, const Business& company_info, const Client& client,
                                  const BankAccount& bank_account);

// Draws an invoice as an A4 PDF with the shipped fonts.
class PDFInvoiceFileGenerator : public IInvoiceFileGenerator {
public:
    // Fonts from the program's resources unless a folder is given.
    explicit PDFInvoiceFileGenerator(std::filesystem::path fonts_folder = {});

    bool generate(const Invoice& invoice, const Business& company_info, const Client& client,
                  const BankAccount& bank_account, const std::string& output_path) override;
    std::string get_file_extension() const override { return "pdf"; }

private:
    std::filesystem::path fonts_folder_;
};

}  // namespace quorvel
