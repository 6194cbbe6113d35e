/*
 * Handlers for creating, updating and soft-deleting invoice series. Each handler owns its
 * repository and returns the stored result as an InvoiceSeriesDTO. Create leaves building and
 * checking to InvoiceSeries::create. Update and delete first load the stored series, so a missing
 * id yields NotFoundError and the default series is guarded before any write.
 */
#pragma once

#include <memory>
#include <optional>

#include "application/errors/errors.h"
#include "application/queries/invoice_series/invoice_series_dto.h"
#include "domain/interfaces/i_invoice_series_repository.h"

namespace quorvel {

// Request fields passed as they are to InvoiceSeries::create; counter_min_length defaults to 4.
struct CreateInvoiceSeriesCommand {
    std::string name;
    std::string prefix;
    std::string separator;
    int counter_min_length = 4;
    std::string description;
    bool is_default = false;
};

// A new series always starts at counter 1.
class CreateInvoiceSeriesCommandHandler {
public:
    explicit CreateInvoiceSeriesCommandHandler(std::unique_ptr<IInvoiceSeriesRepository> repository)
        : repository_(std::move(repository)) {}
    // The DTO is built from what the repository's create returns, so it reflects the stored record
    // rather than the request.
    InvoiceSeriesDTO handle(const CreateInvoiceSeriesCommand& c) {
        auto series = InvoiceSeries::create(c.name, c.prefix, c.separator, c.counter_min_length,
                                            c.description, c.is_default);
        return InvoiceSeriesDTO::from(repository_->create(series));
    }

private:
    std::unique_ptr<IInvoiceSeriesRepository> repository_;
};

struct UpdateInvoiceSeriesCommand {
    int64_t series_id = 0;
    std::string name;
    std::string prefix;
    std::string separator;
    std::optional<int64_t> counter;
    int counter_min_length = 4;
    std::string description;
    bool is_default = false;
    bool is_active = true;
};

class UpdateInvoiceSeriesCommandHandler {
public:
    explicit UpdateInvoiceSeriesCommandHandler(std::unique_ptr<IInvoiceSeriesRepository> repository)
        : repository_(std::move(repository)) {}
    // The series is built from the command alone. The stored record is read only to check that it
    // exists and that a default series is not being deactivated, so every field is overwritten,
    // not merged. Name, prefix and description are trimmed; the separator is kept as sent.
    InvoiceSeriesDTO handle(const UpdateInvoiceSeriesCommand& c) {
        auto stored = repository_->get_by_id(c.series_id);
        if (!stored) throw NotFoundError(ResourceType::INVOICE_SERIES, static_cast<long long>(c.series_id));
        if (stored->is_default && !c.is_active)
            throw InvalidValueError("Cannot deactivate default invoice series");
        InvoiceSeries series;
        series.id = c.series_id;
        series.name = trim(c.name);
        series.prefix = trim(c.prefix);
        series.separator = c.separator;
        // A missing counter is refused by the counter rule rather than stored as anything.
        series.counter = c.counter.value_or(0);
        series.counter_min_length = c.counter_min_length;
        series.description = trim(c.description);
        series.is_default = c.is_default;
        series.is_active = c.is_active;
        // Validation runs before the write, so an invalid series never reaches the repository.
        series.validate();
        return InvoiceSeriesDTO::from(repository_->update(series));
    }

private:
    std::unique_ptr<IInvoiceSeriesRepository> repository_;
};

struct DeleteInvoiceSeriesCommand {
    int64_t series_id = 0;
};

// Soft delete: invoices keep a valid reference to their series.
class DeleteInvoiceSeriesCommandHandler {
public:
    explicit DeleteInvoiceSeriesCommandHandler(std::unique_ptr<IInvoiceSeriesRepository> repository)
        : repository_(std::move(repository)) {}
    // The default-series rule is checked through can_be_deleted. A repository that reports no
    // deletion is also turned into an InvalidValueError.
    void handle(const DeleteInvoiceSeriesCommand& c) {
        auto stored = repository_->get_by_id(c.series_id);
        if (!stored) throw NotFoundError(ResourceType::INVOICE_SERIES, static_cast<long long>(c.series_id));
        if (!stored->can_be_deleted()) throw InvalidValueError("Cannot delete default invoice series");
        if (!repository_->delete_series(c.series_id))
            throw InvalidValueError("Failed to delete invoice series");
    }

private:
    std::unique_ptr<IInvoiceSeriesRepository> repository_;
};

}  // namespace quorvel
