/*
 * A flat copy of an InvoiceSeries for answers. from copies each field of the series, and to_dict
 * renders each one under the same name.
 */
#pragma once

#include "common/json.h"
#include "domain/models/invoice_series/invoice_series.h"

namespace quorvel {

struct InvoiceSeriesDTO {
    int64_t id = 0;
    std::string name;
    std::string prefix;
    std::string separator;
    int64_t counter = 1;
    int counter_min_length = 4;
    std::string description;
    bool is_default = false;
    bool is_active = true;

    static InvoiceSeriesDTO from(const InvoiceSeries& s) {
        // The braces initialise the aggregate by position, so their order must follow the field
        // declarations above; a new field needs a change in both places.
        return {s.id,          s.name,       s.prefix,   s.separator, s.counter, s.counter_min_length,
                s.description, s.is_default, s.is_active};
    }

    json to_dict() const {
        return {{"id", id},
                {"name", name},
                {"prefix", prefix},
                {"separator", separator},
                {"counter", counter},
                {"counter_min_length", counter_min_length},
                {"description", description},
                {"is_default", is_default},
                {"is_active", is_active}};
    }
};

}  // namespace quorvel
