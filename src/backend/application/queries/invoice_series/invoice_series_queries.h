/*
 * Four read handlers over invoice series: the list, one series by id, the default series, and the
 * next number a series would issue. Each handler owns its own repository. The three that look up a
 * single series throw NotFoundError when it is absent.
 */
#pragma once

#include <memory>
#include <vector>

#include "application/errors/errors.h"
#include "application/queries/invoice_series/invoice_series_dto.h"
#include "domain/interfaces/i_invoice_series_repository.h"

namespace quorvel {

struct ListInvoiceSeriesQuery {
    // The default lists only active series; set it to false to include inactive ones.
    bool active_only = true;
};

class ListInvoiceSeriesQueryHandler {
public:
    explicit ListInvoiceSeriesQueryHandler(std::unique_ptr<IInvoiceSeriesRepository> repository)
        : repository_(std::move(repository)) {}
    std::vector<InvoiceSeriesDTO> handle(const ListInvoiceSeriesQuery& q) {
        std::vector<InvoiceSeriesDTO> out;
        for (const auto& s : repository_->get_all(q.active_only)) out.push_back(InvoiceSeriesDTO::from(s));
        return out;
    }

private:
    std::unique_ptr<IInvoiceSeriesRepository> repository_;
};

struct GetInvoiceSeriesQuery {
    int64_t series_id = 0;
};

class GetInvoiceSeriesQueryHandler {
public:
    explicit GetInvoiceSeriesQueryHandler(std::unique_ptr<IInvoiceSeriesRepository> repository)
        : repository_(std::move(repository)) {}
    InvoiceSeriesDTO handle(const GetInvoiceSeriesQuery& q) {
        auto series = repository_->get_by_id(q.series_id);
        // The id is cast to long long to match what NotFoundError takes as an id.
        if (!series) throw NotFoundError(ResourceType::INVOICE_SERIES, static_cast<long long>(q.series_id));
        return InvoiceSeriesDTO::from(*series);
    }

private:
    std::unique_ptr<IInvoiceSeriesRepository> repository_;
};

struct GetDefaultInvoiceSeriesQuery {};

class GetDefaultInvoiceSeriesQueryHandler {
public:
    explicit GetDefaultInvoiceSeriesQueryHandler(std::unique_ptr<IInvoiceSeriesRepository> repository)
        : repository_(std::move(repository)) {}
    InvoiceSeriesDTO handle(const GetDefaultInvoiceSeriesQuery&) {
        auto series = repository_->get_default();
        // The error carries no id, because no id was asked for.
        if (!series) throw NotFoundError(ResourceType::INVOICE_SERIES);
        return InvoiceSeriesDTO::from(*series);
    }

private:
    std::unique_ptr<IInvoiceSeriesRepository> repository_;
};

struct GetNextInvoiceNumberQuery {
    int64_t series_id = 0;
};

struct NextInvoiceNumberDTO {
    std::string invoice_number;
    int64_t series_id = 0;
    std::string series_name;

    json to_dict() const {
        return {{"invoice_number", invoice_number}, {"series_id", series_id}, {"series_name", series_name}};
    }
};

// Proposes a number; reserves and writes nothing.
class GetNextInvoiceNumberQueryHandler {
public:
    explicit GetNextInvoiceNumberQueryHandler(std::unique_ptr<IInvoiceSeriesRepository> repository)
        : repository_(std::move(repository)) {}
    NextInvoiceNumberDTO handle(const GetNextInvoiceNumberQuery& q) {
        auto series = repository_->get_by_id(q.series_id);
        if (!series) throw NotFoundError(ResourceType::INVOICE_SERIES, static_cast<long long>(q.series_id));
        // The series is loaded here and never saved back, so this call never advances the stored
        // counter.
        return {series->get_next_invoice_number(), series->id, series->name};
    }

private:
    std::unique_ptr<IInvoiceSeriesRepository> repository_;
};

}  // namespace quorvel
