#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "application/stores/document_store.h"
#include "common/json.h"
#include "domain/interfaces/i_timesheet_generator.h"
#include "domain/interfaces/i_timesheet_repository.h"

namespace quorvel {

struct GenerateTimesheetCommand {
    int64_t client_id = 0;
    int year = 0;
    int month = 0;
    std::string format;
};

struct GenerateTimesheetDTO {
    long long document_id = 0;
    std::string filename;
    std::string file_path;
    long long total_hours = 0;
    long long entry_count = 0;
    bool already_exists = false;

    json to_response() const {
        return {{"document_id", document_id}, {"filename", filename},       {"file_path", file_path},
                {"total_hours", total_hours}, {"entry_count", entry_count}, {"already_exists", already_exists}};
    }
};

// The stored documents of a client's month are filed under "<client>_<year>_<MM>".
std::string timesheet_entity(int64_t client_id, int year, int month);

// The newest kept document of a client's month whose file name ends in ".<format>".
std::optional<Document> find_timesheet_document(DocumentStore& store, int64_t client_id, int year, int month,
                                                const std::string& format);

// A client's month is drawn once and kept in the document store; later requests get the kept
// document back, even when the entries have changed since.
class GenerateTimesheetCommandHandler {
public:
    GenerateTimesheetCommandHandler(std::unique_ptr<ITimesheetRepository> entries, DocumentStore store,
                                    std::map<std::string, std::unique_ptr<ITimesheetGenerator>> generators);

    GenerateTimesheetDTO handle(const GenerateTimesheetCommand& c);

private:
    std::unique_ptr<ITimesheetRepository> entries_;
    DocumentStore store_;
    std::map<std::string, std::unique_ptr<ITimesheetGenerator>> generators_;
};

}  // namespace quorvel
