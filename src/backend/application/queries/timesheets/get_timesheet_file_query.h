#pragma once

#include <cstdint>
#include <string>

#include "application/stores/document_store.h"

namespace quorvel {

struct GetTimesheetFileQuery {
    int64_t client_id = 0;
    int year = 0;
    int month = 0;
    std::string format;
};

struct TimesheetFileDTO {
    std::string content;
    std::string filename;  // timesheet_<client>_<year>_<MM>.<format>
};

// The kept document of a client's month. Only PDF is kept; a missing document or file is an
// HttpError with its own answer.
class GetTimesheetFileQueryHandler {
public:
    explicit GetTimesheetFileQueryHandler(DocumentStore store) : store_(std::move(store)) {}

    TimesheetFileDTO handle(const GetTimesheetFileQuery& q);

private:
    DocumentStore store_;
};

}  // namespace quorvel
