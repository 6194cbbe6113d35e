/*
 * Produces an invoice's file in a given format, stores it and returns its bytes. handle checks the
 * format and its generator, then loads the invoice, client, business settings and the invoice's
 * bank account. The generator writes into a TemporaryFile whose bytes are read back before the
 * file is removed. For XML, the SHA-256 of those bytes is saved on the invoice before the document
 * is stored. The upload command sends the returned content as its XML.
 */
#include "application/commands/invoice_files/generate_invoice_file_command.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "application/commands/invoice_files/invoice_file_formats.h"
#include "application/errors/errors.h"
#include "common/ascii.h"
#include "common/sha256.h"
#include "common/temp_file.h"
#include "domain/services/invoice_file_naming_service.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A fresh path in the program's temporary folder ending in ".<format>"; removed when it goes.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& format) {
        // Shared by every instance, so two files made in the same clock tick still get different
        // names.
        static std::atomic<unsigned long long> counter{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        // For example, stamp 123, counter 0 and format "pdf" give "quorvel-invoice-123-0.pdf".
        path_ = temp_directory() / ("quorvel-invoice-" + std::to_string(stamp) + "-" +
                                             std::to_string(counter++) + "." + format);
    }
    ~TemporaryFile() {
        // The error code keeps the destructor from throwing, also when the generator never created
        // the file.
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
    // Copying is deleted so that only one object removes the path.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file becomes a runtime_error naming the path.
    if (!in) throw std::runtime_error("Cannot read generated file " + path.string());
    std::ostringstream out;
    // Copies the whole buffer in binary mode, so PDF bytes come back unchanged.
    out << in.rdbuf();
    return out.str();
}

}  // namespace

GenerateInvoiceFileCommandHandler::GenerateInvoiceFileCommandHandler(
    std::unique_ptr<IInvoiceRepository> invoices, std::unique_ptr<IClientRepository> clients,
    std::unique_ptr<IBusinessSettingsRepository> business_settings,
    std::unique_ptr<IBankAccountRepository> bank_accounts, DocumentStore store, InvoiceFileGeneratorFactory generators)
    : invoices_(std::move(invoices)),
      clients_(std::move(clients)),
      business_settings_(std::move(business_settings)),
      bank_accounts_(std::move(bank_accounts)),
      store_(std::move(store)),
      generators_(std::move(generators)) {}

GenerateInvoiceFileDTO GenerateInvoiceFileCommandHandler::handle(const GenerateInvoiceFileCommand& c) {
    // The format is checked before a generator is requested, so an unknown format fails with that
    // check's error.
    check_invoice_file_format(c.format);
    auto generator = generators_(c.format);
    if (!generator) throw InvalidValueError("Generator for '" + c.format + "' not found");

    auto invoice = invoices_->get_by_id(c.invoice_id);
    if (!invoice) throw NotFoundError(ResourceType::INVOICE, static_cast<long long>(c.invoice_id));
    auto client = clients_->get_by_id(invoice->client_id);
    if (!client) throw NotFoundError(ResourceType::CLIENT, static_cast<long long>(invoice->client_id));
    const Business company_info = business_settings_->get();
    // An invoice without its issuer's name is no legal document.
    if (company_info.name.empty())
        throw CompanyInfoNotSetError(
            "Company information is not set. Please fill in the business settings before generating invoice files.");

    // The generator names what it still needs; any non-empty text becomes the error message.
    if (const std::string missing = generator->missing_data(*invoice, company_info, *client); !missing.empty())
        throw InvalidValueError(missing);
    // An absent IBAN and an empty one both count as no bank account.
    if (!invoice->bank_account_iban || invoice->bank_account_iban->empty())
        throw InvalidValueError(
            "Invoice has no bank account set. Please edit the invoice and select a bank account before generating.");
    auto bank_account = bank_accounts_->get_by_iban(*invoice->bank_account_iban);
    if (!bank_account) throw NotFoundError(ResourceType::BANK_ACCOUNT, invoice->bank_account_iban->c_str());

    std::string content;
    {
        TemporaryFile temporary(c.format);
        // A false result is a FileGenerationError; the temporary file is still removed as the
        // exception leaves the block.
        if (!generator->generate(*invoice, company_info, *client, *bank_account, temporary.path().string()))
            throw FileGenerationError("Failed to generate " + c.format + " file");
        // The bytes are read while the file exists; the closing brace below then deletes it.
        content = read_bytes(temporary.path());
    }

    // Only XML updates the hash, and the invoice is saved before the document is stored, so the
    // hash matches the returned content.
    if (c.format == "xml") {
        invoice->xml_hash = sha256_hex(content);
        invoices_->save(*invoice);
    }

    const std::string filename = InvoiceFileNamingService::get_filename(invoice->invoice_number, c.format);
    // Stored under category INVOICE and keyed by invoice number, with the invoice id and format in
    // the metadata.
    const Document doc =
        store_.store_document(DocumentCategory::INVOICE, invoice->invoice_number, filename, content,
                              DocumentMetadata{{"invoice_id", static_cast<long long>(invoice->id)}, {"format", c.format}});
    // For example, format "xml" gives "XML file generated successfully"; the content is moved
    // since it is not used afterwards.
    return {ascii_upper(c.format) + " file generated successfully", doc.file_path, invoice->invoice_number,
            std::move(content)};
}

}  // namespace quorvel
