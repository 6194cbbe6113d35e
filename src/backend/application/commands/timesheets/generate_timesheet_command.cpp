/*
 * Produces a client's monthly timesheet file and keeps it in the document store under an entity
 * key of client, year and two-digit month. handle first returns any kept document whose name ends
 * in the requested format. Otherwise it collects the client's entries for the month, turns them
 * into TimesheetData, lets the format's generator write a temporary file, reads the bytes back,
 * and stores them with totals in metadata. Those metadata totals are what a later request for the
 * same month gets back.
 */
#include "application/commands/timesheets/generate_timesheet_command.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "application/errors/errors.h"
#include "common/local_datetime.h"
#include "common/temp_file.h"

namespace quorvel {
namespace {

// Zero-pads to two digits: 3 gives "03" and 12 stays "12"; the buffer has room for wider values.
std::string two_digits(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", value);
    return buf;
}

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A stored number may come back as an integer or a double; a double is truncated, and a missing or
// non-numeric key reads as 0.
long long metadata_int(const DocumentMetadata& metadata, const std::string& key) {
    auto it = metadata.find(key);
    if (it == metadata.end()) return 0;
    if (const auto* v = std::get_if<long long>(&it->second)) return *v;
    if (const auto* v = std::get_if<double>(&it->second)) return static_cast<long long>(*v);
    return 0;
}

std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A generator that left no readable file fails the request before anything is stored.
    if (!in) throw std::runtime_error("Cannot read generated file " + path.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Only spaces change: "North Side" gives "North_Side", and every other character passes through as
// it is.
std::string file_name_part(std::string name) {
    for (char& c : name) {
        if (c == ' ') c = '_';
    }
    return name;
}

// entries must not be empty, since the client name is taken from the first entry; handle makes
// sure of that.
TimesheetData timesheet_data(const std::vector<TimesheetEntry>& entries, int year, int month) {
    TimesheetData data;
    data.client_name = entries.front().client_name.empty() ? "Unknown Client" : entries.front().client_name;
    data.year = year;
    data.month = month;
    for (const auto& e : entries) {
        const Date& d = e.work_date;
        // Each line reads DD/MM/YYYY. A missing project shows as "No Project" and missing hours
        // count as 0, and every line gets the same task label.
        TimesheetEntryData line{two_digits(d.day) + "/" + two_digits(d.month) + "/" + std::to_string(d.year),
                                e.project_name.value_or("No Project"), "Development", e.hours.value_or(0)};
        data.total_hours += line.hours;
        data.entries.push_back(std::move(line));
    }
    return data;
}

}  // namespace

std::string timesheet_entity(int64_t client_id, int year, int month) {
    return std::to_string(client_id) + "_" + std::to_string(year) + "_" + two_digits(month);
}

std::optional<Document> find_timesheet_document(DocumentStore& store, int64_t client_id, int year, int month,
                                                const std::string& format) {
    const std::string entity = timesheet_entity(client_id, year, month);
    for (auto& doc : store.list_documents_for_entity(DocumentCategory::TIMESHEET, entity)) {
        // The suffix includes the dot, so format "pdf" does not match a name that ends in "xpdf".
        if (ends_with(doc.filename, "." + format)) return std::move(doc);
    }
    return std::nullopt;
}

GenerateTimesheetCommandHandler::GenerateTimesheetCommandHandler(
    std::unique_ptr<ITimesheetRepository> entries, DocumentStore store,
    std::map<std::string, std::unique_ptr<ITimesheetGenerator>> generators)
    : entries_(std::move(entries)), store_(std::move(store)), generators_(std::move(generators)) {}

GenerateTimesheetDTO GenerateTimesheetCommandHandler::handle(const GenerateTimesheetCommand& c) {
    if (auto doc = find_timesheet_document(store_, c.client_id, c.year, c.month, c.format)) {
        // Totals come from the kept metadata rather than from the current entries, and
        // already_exists is set to true.
        return {doc->id.value_or(0), doc->filename, doc->file_path, metadata_int(doc->metadata, "total_hours"),
                metadata_int(doc->metadata, "entry_count"), true};
    }

    auto generator = generators_.find(c.format);
    // Checked only after the lookup, so a kept document is returned even for a format that has no
    // generator.
    if (generator == generators_.end()) throw InvalidValueError("Unsupported format: " + c.format);

    std::vector<TimesheetEntry> entries;
    // A year or month out of range skips the query, leaves the list empty, and ends in the
    // no-entries error below.
    if (c.month >= 1 && c.month <= 12 && c.year >= 1 && c.year <= 9999) {
        for (auto& e : entries_->get_by_month(c.year, c.month)) {
            if (e.client_id == c.client_id) entries.push_back(std::move(e));
        }
    }
    if (entries.empty())
        throw InvalidValueError("No timesheet entries found for client " + std::to_string(c.client_id) + " in " +
                                std::to_string(c.month) + "/" + std::to_string(c.year));

    const TimesheetData data = timesheet_data(entries, c.year, c.month);
    std::string content;
    {
        TempFile temporary("timesheet." + generator->second->get_file_extension());
        // The file is closed before the generator writes to its path.
        temporary.close();
        generator->second->generate(data, temporary.path().string());
        content = read_bytes(temporary.path());
    }

    const std::string filename =
        "timesheet_" + file_name_part(data.client_name) + "_" + std::to_string(c.year) + "_" + two_digits(c.month) + ".pdf";
    const LocalDateTime now = LocalDateTime::now();
    // total_hours and entry_count are kept as integers, and generated_at is the local time in ISO
    // form.
    const DocumentMetadata metadata{{"client_id", static_cast<long long>(c.client_id)},
                                    {"year", static_cast<long long>(c.year)},
                                    {"month", static_cast<long long>(c.month)},
                                    {"total_hours", static_cast<long long>(data.total_hours)},
                                    {"entry_count", static_cast<long long>(data.entries.size())},
                                    {"format", c.format},
                                    {"generated_at", now.to_iso()}};
    const Document doc = store_.store_document(DocumentCategory::TIMESHEET, timesheet_entity(c.client_id, c.year, c.month), filename, content, metadata);
    // A freshly generated document, so already_exists is false.
    return {doc.id.value_or(0), doc.filename, doc.file_path, data.total_hours,
            static_cast<long long>(data.entries.size()), false};
}

}  // namespace quorvel
