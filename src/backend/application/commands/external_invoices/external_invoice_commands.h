/*
 * Declares the command structs and the handlers for external invoices. Create takes every field as
 * a plain value, while update carries each field as an optional so that only the fields sent are
 * changed. Each handler owns its own IExternalInvoiceRepository, given at construction, and offers
 * one or two methods.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "application/queries/external_invoices/external_invoice_queries.h"
#include "domain/interfaces/i_external_invoice_repository.h"

namespace quorvel {

struct CreateExternalInvoiceCommand {
    std::string counterpart_name;
    std::string invoice_number;
    LocalDateTime invoice_date;
    std::string currency;
    // Zero by default, which the create handler refuses, so a command must set a positive amount.
    double amount = 0;
    std::string description;
};

// invoice_id picks the record; every optional left empty keeps the stored value.
struct UpdateExternalInvoiceCommand {
    int64_t invoice_id = 0;
    std::optional<std::string> counterpart_name;
    std::optional<std::string> invoice_number;
    std::optional<LocalDateTime> invoice_date;
    std::optional<std::string> currency;
    std::optional<double> amount;
    std::optional<std::string> description;
};

struct AddExternalInvoiceTagCommand {
    int64_t external_invoice_id = 0;
    std::string tag_name;
};
using RemoveExternalInvoiceTagCommand = AddExternalInvoiceTagCommand;
struct DeleteExternalInvoiceCommand {
    int64_t invoice_id = 0;
};

// Invalid values are InvalidValueError with the rule's message; a missing invoice NotFoundError.
class CreateExternalInvoiceCommandHandler {
public:
    // Takes ownership of the repository for the handler's lifetime.
    explicit CreateExternalInvoiceCommandHandler(std::unique_ptr<IExternalInvoiceRepository> r) : repo_(std::move(r)) {}
    ExternalInvoiceDTO handle(const CreateExternalInvoiceCommand& c);

private:
    std::unique_ptr<IExternalInvoiceRepository> repo_;
};

class UpdateExternalInvoiceCommandHandler {
public:
    explicit UpdateExternalInvoiceCommandHandler(std::unique_ptr<IExternalInvoiceRepository> r) : repo_(std::move(r)) {}
    ExternalInvoiceDTO handle(const UpdateExternalInvoiceCommand& c);

private:
    std::unique_ptr<IExternalInvoiceRepository> repo_;
};

class DeleteExternalInvoiceCommandHandler {
public:
    explicit DeleteExternalInvoiceCommandHandler(std::unique_ptr<IExternalInvoiceRepository> r) : repo_(std::move(r)) {}
    // NotFoundError without the id when there is no such invoice.
    void handle(const DeleteExternalInvoiceCommand& c);

private:
    std::unique_ptr<IExternalInvoiceRepository> repo_;
};

// Adding checks the tag's name first, then the invoice; removing checks only the invoice.
class ExternalInvoiceTagCommandHandler {
public:
    explicit ExternalInvoiceTagCommandHandler(std::unique_ptr<IExternalInvoiceRepository> r) : repo_(std::move(r)) {}
    void add(const AddExternalInvoiceTagCommand& c);
    void remove(const RemoveExternalInvoiceTagCommand& c);

private:
    std::unique_ptr<IExternalInvoiceRepository> repo_;
};

}  // namespace quorvel
