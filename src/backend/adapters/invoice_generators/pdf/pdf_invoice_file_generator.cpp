/*
 * Copies the invoice, business, client and bank account into an InvoicePdfModel and draws the PDF
 * from it. Values the domain holds as doubles (exchange rate, unit price, VAT rate) pass through
 * Decimal::from_double into text. Subtotals and totals use their own to_string, so the layout
 * always receives decimal text. generate reports a failure by logging it and returning false
 * instead of throwing.
 */
#include "adapters/invoice_generators/pdf/pdf_invoice_file_generator.h"

#include "adapters/invoice_generators/pdf/invoice_pdf_layout.h"
#include "common/log.h"
#include "common/runtime.h"

namespace quorvel {
namespace {

// Keeps only the calendar day and drops the time of day.
Date calendar_day(const LocalDateTime& value) { return Date{value.year, value.month, value.day}; }

std::string number_text(double value) { return Decimal::from_double(value).to_string(); }

}  // namespace

InvoicePdfModel invoice_pdf_model(const Invoice& invoice, const Business& company_info, const Client& client,
                                  const BankAccount& bank_account) {
    InvoicePdfModel m;
    // For a type value with no case here, kind keeps its default, Invoice.
    switch (invoice.invoice_type) {
        case InvoiceType::PROFORMA: m.kind = InvoicePdfModel::Kind::Proforma; break;
        case InvoiceType::STORNO: m.kind = InvoicePdfModel::Kind::Storno; break;
        case InvoiceType::INVOICE: m.kind = InvoicePdfModel::Kind::Invoice; break;
    }
    m.invoice_number = invoice.invoice_number;
    m.issue_date = calendar_day(invoice.issue_date);
    if (invoice.due_date) m.due_date = calendar_day(*invoice.due_date);
    m.storno_of_invoice_number = invoice.storno_of_invoice_number;
    m.client_currency = invoice.client_currency;
    m.invoice_currency = invoice.invoice_currency;
    m.exchange_rate = number_text(invoice.exchange_rate);
    m.notes = invoice.notes;
    for (const auto& item : invoice.items) {
        InvoicePdfLine line;
        line.description = item.description();
        line.quantity = item.quantity();
        line.unit = item.unit();
        line.unit_price = number_text(item.unit_price());
        line.vat_rate = number_text(item.vat_rate());
        // A zero or negative rate counts as no VAT.
        line.has_vat = item.vat_rate() > 0;
        line.subtotal = item.subtotal().to_string();
        line.vat_amount = item.vat_amount().to_string();
        line.total = item.total().to_string();
        m.lines.push_back(std::move(line));
    }
    m.subtotal = invoice.subtotal().to_string();
    m.total_vat = invoice.total_vat().to_string();
    m.total_amount = invoice.total_amount().to_string();
    m.subtotal_converted = invoice.subtotal_converted().to_string();
    m.total_vat_converted = invoice.total_vat_converted().to_string();
    m.total_amount_converted = invoice.total_amount_converted().to_string();

    m.business_name = company_info.name;
    m.business_country = company_info.address.country;
    m.business_city = company_info.address.city;
    m.business_address = company_info.address.address;
    m.business_cui = company_info.romanian_identifiers().cui;
    m.business_vat_code = company_info.vat_code;

    m.client_name = client.name;
    m.client_country = client.country;
    // State is set only when non-empty, while country and city are always set, even when empty;
    // the layout shows State only for a present, non-empty value.
    if (!client.state.empty()) m.client_state = client.state;
    m.client_city = client.city;
    m.client_address = client.address;
    m.custom_fields = client.custom_fields;
    m.background_color = client.background_color;
    m.accent_color = client.accent_color;

    m.bank_name = bank_account.bank_name;
    m.iban = bank_account.iban;
    m.swift_code = bank_account.swift_code;
    m.bank_currency = bank_account.currency;
    return m;
}

PDFInvoiceFileGenerator::PDFInvoiceFileGenerator(std::filesystem::path fonts_folder)
    : fonts_folder_(std::move(fonts_folder)) {}

bool PDFInvoiceFileGenerator::generate(const Invoice& invoice, const Business& company_info, const Client& client,
                                       const BankAccount& bank_account, const std::string& output_path) {
    try {
        write_invoice_pdf(invoice_pdf_model(invoice, company_info, client, bank_account),
                          fonts_folder_.empty() ? fonts_dir() : fonts_folder_, output_path);
        return true;
    } catch (const std::exception& e) {
        log::error(std::string("Error generating PDF invoice: ") + e.what());
        return false;
    }
}

}  // namespace quorvel
