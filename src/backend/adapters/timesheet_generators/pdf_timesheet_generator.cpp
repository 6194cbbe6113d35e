/*
 * Turns a client's month of timesheet entries into a PDF. The page holds a title band with the
 * client and the period, then an hours table: a header row, a grey band for each run of
 * consecutive entries that share a project, carrying that run's summed hours, one row for each
 * entry, and a closing total row. PDFTimesheetGenerator::generate loads the fonts, creates the
 * output's parent folders and renders these blocks with 40-point margins. The total row prints
 * data.total_hours as given; it is not summed from the rows shown.
 */
#include "adapters/timesheet_generators/pdf_timesheet_generator.h"

#include "adapters/pdf_layout/blocks.h"
#include "common/runtime.h"

namespace quorvel {

using namespace pdf;

namespace {

const Color kDark = *Color::parse_hex("#2c3e50");
const Color kLight = *Color::parse_hex("#ecf0f1");
const Color kProjectBand = *Color::parse_hex("#e8e8e8");
const Color kWhite{1, 1, 1};

constexpr double kMargin = 40;

// Months 1 to 12 get their English name. Any other value is printed as a number, so month 13 gives
// "13" followed by a space and the year.
std::string period(int month, int year) {
    static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    const std::string name = month >= 1 && month <= 12 ? names[month - 1] : std::to_string(month);
    return name + " " + std::to_string(year);
}

// Each row built here gets a 0.5-wide light rule below it. The header and total rows are built
// directly and have no rule.
Row line_row(std::vector<Cell> cells) {
    Row row{std::move(cells)};
    row.line_below = Line{0.5, kLight};
    return row;
}

// The project name spans the Date and Activity columns, and the run's hours sit right-aligned in
// the Hours column.
Row project_row(const std::string& project, int64_t hours) {
    const Padding pad{6, 6, 6, 6};
    Cell name{{para("Project: " + project, style(Face::Bold, 9, 14, kDark))}, pad, kProjectBand};
    name.span = 2;
    return line_row({std::move(name),
                     Cell{{para(std::to_string(hours), style(Face::Bold, 9, 14, kDark, Align::Right))}, pad, kProjectBand}});
}

Row entry_row(const TimesheetEntryData& e) {
    const Padding pad{5, 6, 5, 6};
    return line_row({Cell{{para(e.date, style(Face::Regular, 10, 14, kDark))}, pad},
                     Cell{{para(e.activity, style(Face::Regular, 10, 14, kDark))}, pad},
                     Cell{{para(std::to_string(e.hours), style(Face::Bold, 10, 14, kDark, Align::Right))}, pad}});
}

// The column widths 80, cw - 140 and 60 add up to cw. With cw 515, for example, the Activity
// column gets 375. The table is marked splittable so its rows can continue past one page.
std::shared_ptr<Table> hours_table(const TimesheetData& data, double cw) {
    auto table = std::make_shared<Table>();
    table->col_widths = {80, cw - 140, 60};
    table->valign = VAlign::Middle;
    table->splittable = true;

    const Padding head_pad = Padding::all(10);
    auto heading = [&](const char* text, Align align) {
        return Cell{{fixed(text, style(Face::Bold, 10, 14, kWhite, align))}, head_pad, kDark};
    };
    table->rows.push_back(Row{{heading("Date", Align::Left), heading("Activity", Align::Left),
                               heading("Hours", Align::Right)}});

    // A project that comes back after another one starts a group of its own.
    const auto& entries = data.entries;
    // Grouping follows order, not project identity. Entries with projects A, A, B, A give three
    // bands: A with two rows, B with one, then A again with one. With no entries, only the header
    // and total rows are emitted.
    for (size_t start = 0; start < entries.size();) {
        size_t end = start;
        int64_t hours = 0;
        while (end < entries.size() && entries[end].project == entries[start].project) hours += entries[end++].hours;
        table->rows.push_back(project_row(entries[start].project, hours));
        for (size_t i = start; i < end; ++i) table->rows.push_back(entry_row(entries[i]));
        start = end;
    }

    const Padding total_pad{12, 6, 12, 6};
    Cell label{{fixed("Total Hours:", style(Face::Regular, 10, 14, kDark, Align::Right))}, total_pad, kLight};
    label.span = 2;
    table->rows.push_back(
        Row{{std::move(label),
             Cell{{para(std::to_string(data.total_hours), style(Face::Bold, 10, 14, kDark, Align::Right))}, total_pad,
                  kLight}}});
    return table;
}

}  // namespace

// Two blocks: a dark title band with white text, holding the Client and Period pairs, followed by
// the hours table sized to the same content width.
std::vector<Flowable> timesheet_pdf_blocks(const TimesheetData& data, double cw) {
    return {title_band("Timesheet", {{"Client", data.client_name}, {"Period", period(data.month, data.year)}}, cw,
                       kDark, kWhite, 28),
            hours_table(data, cw)};
}

// An empty folder is not resolved here. generate falls back to fonts_dir() each time it runs.
PDFTimesheetGenerator::PDFTimesheetGenerator(std::filesystem::path fonts_folder)
    : fonts_folder_(std::move(fonts_folder)) {}

void PDFTimesheetGenerator::generate(const TimesheetData& data, const std::string& output_path) {
    load_fonts(fonts_folder_.empty() ? fonts_dir() : fonts_folder_);
    const std::filesystem::path output(output_path);
    // Folders are created only when the path has a parent part. A bare file name is written
    // relative to the current directory.
    if (output.has_parent_path()) std::filesystem::create_directories(output.parent_path());
    PageGeometry page;
    page.margin = kMargin;
    render_pdf(output, timesheet_pdf_blocks(data, page.content_width()), 24, page,
               "Timesheet " + data.client_name + " " + period(data.month, data.year));
}

}  // namespace quorvel
