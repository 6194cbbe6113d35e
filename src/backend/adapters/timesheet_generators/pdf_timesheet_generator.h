#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "adapters/pdf_layout/layout.h"
#include "domain/interfaces/i_timesheet_generator.h"

namespace quorvel {

// The page's blocks: the title band, then the hours table grouped by runs of one project.
std::vector<pdf::Flowable> timesheet_pdf_blocks(const TimesheetData& data, double content_width);

// Draws a client's month as an A4 PDF with the shipped fonts.
class PDFTimesheetGenerator : public ITimesheetGenerator {
public:
    // Fonts from the program's resources unless a folder is given.
    explicit PDFTimesheetGenerator(std::filesystem::path fonts_folder = {});

    void generate(const TimesheetData& data, const std::string& output_path) override;
    std::string get_file_extension() const override { return "pdf"; }

private:
    std::filesystem::path fonts_folder_;
};

}  // namespace quorvel
