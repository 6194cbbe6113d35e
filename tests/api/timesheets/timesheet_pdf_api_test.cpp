/*
 * Tests timesheet PDF generation and viewing through the HTTP API. TimesheetPdfApi adds entries
 * that must answer 200 and posts generate requests, with the format query defaulting to pdf. It
 * writes a returned PDF into its own TempDir to read the page text with pdftotext -layout and the
 * font list with pdffonts. The tests cover refusals before any document exists, grouping
 * consecutive project runs with their sums, reuse of a generated document until its store row is
 * deleted, and a view whose file has been removed.
 */
#include <gtest/gtest.h>

#include <regex>

#include "api/timesheets/timesheets_fixture.h"
#include "support/files.h"
#include "support/temp_dir.h"

using namespace quorvel::testing;

namespace {

class TimesheetPdfApi : public TimesheetsApi {
protected:
    // ASSERT inside a void helper returns only from the helper, so the calling test keeps running
    // after a failed add.
    void add(long long client_id, const std::string& date, json extra = json::object()) {
        auto res = add_entry(client_id, date, std::move(extra));
        ASSERT_EQ(res.status, 200) << res.body;
    }
    // An empty query sends no format, which the server takes as html and refuses.
    HttpResult generate(long long client_id, const std::string& year_month, const std::string& query = "?format=pdf") {
        return server.post("/api/timesheets/generate/" + cid(client_id) + "/" + year_month + query, nullptr);
    }
    // The PDF's text, laid out as on the page, and its fonts as pdffonts lists them.
    std::pair<std::string, std::string> text_and_fonts(const std::string& pdf) {
        // Every call overwrites the same file; the paths are single-quoted for the shell.
        const auto file = dir_.path() / "timesheet.pdf";
        std::ofstream(file, std::ios::binary) << pdf;
        return {command_output("pdftotext -layout '" + file.string() + "' -"),
                command_output("pdffonts '" + file.string() + "'")};
    }

    TempDir dir_;
};

TEST_F(TimesheetPdfApi, RefusalsBeforeAnyDocumentExists) {
    const long long client = make_client("Acme Corp");
    add(client, "2025-01-05", {{"hours", 2}});
    struct Case {
        HttpResult res;
        int status;
        std::string detail;
    };
    const std::string view = "/api/timesheets/view/" + cid(client) + "/2025/1";
    // Each answer is fetched as the array is built, in order. An empty month and month 13 both get
    // the "no entries" message with month and year. Viewing before any generation gives 404, and
    // asking the view for html is refused with 400.
    const Case cases[] = {
        {generate(client, "2025/1", ""), 400, "Unsupported format: html"},
        {generate(client, "2025/1", "?format=docx"), 400, "Unsupported format: docx"},
        {generate(client, "2025/3"), 400, "No timesheet entries found for client " + cid(client) + " in 3/2025"},
        {generate(client, "2025/13"), 400, "No timesheet entries found for client " + cid(client) + " in 13/2025"},
        {server.get(view), 404, "Timesheet PDF not found. Please generate it first."},
        {server.get(view + "?format=html"), 400, "Format must be 'html' or 'pdf'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.res.status, c.status) << c.detail << c.res.body;
        EXPECT_EQ(c.res.json_body()["detail"], c.detail);
    }
}

// Names with < and & check that the text is kept literally. Consecutive entries of the same
// project form one group, so Alpha appears three times: Jan 2 and 3 give 3+4 = 7, Beta gives 5,
// Alpha on Jan 7 gives 2, the entry without a project gives 1, and Alpha with no hours gives 0.
// The total is 15 over 6 entries, and the other client's 9 hours stay out.
TEST_F(TimesheetPdfApi, ProjectRunsBecomeGroupsWithTheirOwnSumsInRealText) {
    const long long client = make_client("Acme <Dev> & Co");
    const long long a = make_project(client, "Alpha");
    const long long b = make_project(client, "Beta & <Gamma>");
    const long long other = make_client("Other Client");
    add(client, "2025-01-02", {{"hours", 3}, {"project_id", a}});
    add(client, "2025-01-03", {{"hours", 4}, {"project_id", a}});
    add(client, "2025-01-06", {{"hours", 5}, {"project_id", b}});
    add(client, "2025-01-07", {{"hours", 2}, {"project_id", a}});
    add(client, "2025-01-08", {{"hours", 1}});
    add(client, "2025-01-09", {{"project_id", a}});
    add(other, "2025-01-02", {{"hours", 9}});

    auto res = generate(client, "2025/1");
    ASSERT_EQ(res.status, 200) << res.body;
    const json made = res.json_body();
    // The file name keeps the special characters, replaces spaces with underscores and pads the
    // month to two digits.
    EXPECT_EQ(made["filename"], "timesheet_Acme_<Dev>_&_Co_2025_01.pdf");
    EXPECT_EQ(made["file_path"], "timesheets/" + cid(client) + "/2025/01/timesheet_Acme_<Dev>_&_Co_2025_01.pdf");
    EXPECT_EQ(made["total_hours"], 15);
    EXPECT_EQ(made["entry_count"], 6);
    EXPECT_EQ(made["already_exists"], false);

    res = server.get("/api/timesheets/view/" + cid(client) + "/2025/1");
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.header("Content-Type"), "application/pdf");
    // The inline view names the file by client id rather than by client name.
    EXPECT_EQ(res.header("Content-Disposition"), "inline; filename=\"timesheet_" + cid(client) + "_2025_01.pdf\"");
    const auto [text, fonts] = text_and_fonts(res.body);

    // Project rows in page order, each with its run's hours.
    std::vector<std::string> groups;
    // The lazy capture stops at the first run of two or more spaces, so a project name with single
    // spaces stays whole and the hours are the last number on the line.
    const std::regex project_row(R"(Project: (.+?)\s{2,}(\d+)\s*$)");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, project_row)) groups.push_back(m[1].str() + " = " + m[2].str());
    }
    EXPECT_EQ(groups, (std::vector<std::string>{"Alpha = 7", "Beta & <Gamma> = 5", "Alpha = 2", "No Project = 1",
                                                "Alpha = 0"}))
        << text;
    // Dates on the page are written day/month/year.
    for (const std::string expected : {"Timesheet", "Acme <Dev> & Co", "January 2025", "02/01/2025", "09/01/2025",
                                       "Development", "Date", "Activity", "Hours"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(Total Hours:\s+15)"))) << text;
    EXPECT_EQ(text.find("Other Client"), std::string::npos);

    // Both faces are embedded, as real fonts rather than drawn shapes.
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"(IBMPlexSans-Regular\s.*\byes\b)"))) << fonts;
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"(IBMPlexSans-Bold\s.*\byes\b)"))) << fonts;

    // Generated once: later requests answer the kept document, even after new entries.
    add(client, "2025-01-10", {{"hours", 8}});
    // The added 8 hours are not counted: the answer equals the first one except already_exists, so
    // the totals stay at 15 and 6.
    res = generate(client, "2025/1");
    ASSERT_EQ(res.status, 200) << res.body;
    json again = made;
    again["already_exists"] = true;
    EXPECT_EQ(res.json_body(), again);

    // Once the kept document is gone from the store, the next request draws the month anew.
    exec_sql("DELETE FROM documents WHERE id = " + std::to_string(made["document_id"].get<long long>()));
    res = generate(client, "2025/1");
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(res.json_body()["already_exists"], false);
    EXPECT_EQ(res.json_body()["total_hours"], 23);
    EXPECT_EQ(res.json_body()["entry_count"], 7);
}

TEST_F(TimesheetPdfApi, AMissingFileAnswersNotFound) {
    const long long client = make_client("Beta");
    add(client, "2025-02-03", {{"hours", 1}});
    auto res = generate(client, "2025/2");
    ASSERT_EQ(res.status, 200) << res.body;
    // file_path is relative to the database's parent folder. Deleting only the file, while its
    // document row stays, makes the view answer this 404 instead of the not-yet-generated one.
    std::filesystem::remove(database_path().parent_path() / res.json_body()["file_path"].get<std::string>());
    res = server.get("/api/timesheets/view/" + cid(client) + "/2025/2");
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.json_body()["detail"], "Timesheet file not found");
}

}  // namespace
