// The desktop window under a virtual display: the front end shows in it, and page script reaches
// every bridge operation. Save dialogs are answered in turn from a file (an empty line cancels).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/files.h"
#include "support/stand_in_server.h"
#include "support/temp_dir.h"
#include "support/test_server.h"

namespace {

namespace fs = std::filesystem;
using quorvel::testing::read_file;
using quorvel::testing::StandInReply;
using quorvel::testing::StandInRequest;
using quorvel::testing::StandInServer;
using quorvel::testing::TempDir;
using quorvel::testing::TestServer;

constexpr const char* kPdfBytes = "%PDF-1.4 stand-in";
constexpr const char* kZipBytes = "PK\x05\x06 stand-in archive";

// Waits for the front end's first screen, then calls each operation; its value is printed.
constexpr const char* kPageScript = R"JS(
for (let i = 0; i < 400 && !(document.querySelector('#root *') && document.body.innerText.trim().length > 20); i++)
  await new Promise((resolve) => setTimeout(resolve, 50));
await new Promise((resolve) => setTimeout(resolve, 500));
const api = window.FileAPI;
const r = { bridge: typeof api, title: document.title, text: document.body.innerText.slice(0, 200) };
r.file = await api.save_file_dialog('notes.txt', [104, 105]);
r.pdfTyped = await api.save_pdf_dialog('invoice', [37, 80, 68, 70]);
r.pdfUpper = await api.save_pdf_dialog('x.pdf', [37, 80, 68, 70]);
r.pdfCancelled = await api.save_pdf_dialog('y.pdf', [1]);
r.badData = await api.save_file_dialog('bad.bin', [256]);
r.pdfMissing = await api.save_pdf_file('missing.pdf', '/api/no-such-file.pdf');
r.pdfFetched = await api.save_pdf_file('factura', 'STAND_IN/factura.pdf');
r.zipRefused = await api.save_zip_file('arhiva.zip', '/api/export/archive', { year: 2026, month: 13 });
r.zipSaved = await api.save_zip_file('backup', 'STAND_IN/archive', { year: 2026, month: 11 });
r.zipCancelled = await api.save_zip_file('c.zip', 'STAND_IN/archive', {});
r.url = await api.open_url('https://www.anaf.ro/');
try {
  await window.webkit.messageHandlers.quorvel.postMessage(JSON.stringify({ op: 'format_disk', args: {} }));
} catch (e) {
  r.unknown = String(e.message || e);
}
return r;
)JS";

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(DesktopWindow, ShowsTheFrontEndAndAnswersEveryBridgeOperation) {
    StandInServer outside([](const StandInRequest& request) {
        if (request.path == "/factura.pdf") return StandInReply{200, kPdfBytes, "application/pdf"};
        if (request.path == "/archive" && request.method == "POST") return StandInReply{200, kZipBytes, "application/zip"};
        return StandInReply{404, "{}"};
    });
    TempDir home;
    const fs::path downloads = home.path() / "Downloads";
    fs::create_directories(downloads);
    const fs::path answers = home.path() / "answers.txt";
    write(answers, (downloads / "notes.txt").string() + "\n" + (downloads / "invoice").string() + "\n" +
                       (downloads / "invoice.PDF").string() + "\n\n" + (downloads / "factura").string() + "\n" +
                       (downloads / "backup").string() + "\n\n");
    const fs::path script = home.path() / "page.js";
    write(script, replace_all(kPageScript, "STAND_IN", outside.url()));
    const fs::path snapshot = fs::path(QUORVEL_SCREENSHOT_DIR) / "desktop-window.png";
    fs::create_directories(snapshot.parent_path());
    fs::remove(snapshot);
    const fs::path opened = home.path() / "opened.txt";

    TestServer app({.env = {{"HOME", home.path().string()},
                            {"QUORVEL_TEST_SAVE_ANSWERS", answers.string()},
                            {"QUORVEL_TEST_PAGE_SCRIPT", script.string()},
                            {"QUORVEL_TEST_SNAPSHOT", snapshot.string()},
                            {"BROWSER", std::string(QUORVEL_SOURCE_DIR) + "/tests/support/fake_browser.sh"},
                            {"QUORVEL_TEST_BROWSER_LOG", opened.string()}},
                    .headless = false});
    // The page script closes the window once it is done; closing the window ends the program.
    EXPECT_EQ(app.wait_exit(), 0);
    const std::string out = app.output();
    for (const char* line : {"[2/3] Creating desktop window...", "✓ Window created successfully",
                             "[3/3] Starting webview...", "Application ready!",
                             "Close the window to exit the application.", "Stopping server...", "Application closed."})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;

    const std::string marker = "Page script result: ";
    const auto at = out.find(marker);
    ASSERT_NE(at, std::string::npos) << out;
    const auto r = nlohmann::json::parse(out.substr(at + marker.size(), out.find('\n', at) - at - marker.size()));
    EXPECT_EQ(r["bridge"], "object");
    EXPECT_EQ(r["title"], "Quorvel");
    EXPECT_EQ(r["file"], (downloads / "notes.txt").string());
    EXPECT_EQ(r["pdfTyped"], (downloads / "invoice.pdf").string()) << "the extension is added";
    EXPECT_EQ(r["pdfUpper"], (downloads / "invoice.PDF").string()) << "an upper-case extension is kept";
    EXPECT_TRUE(r["pdfCancelled"].is_null());
    EXPECT_TRUE(r["badData"].is_null());
    EXPECT_EQ(r["pdfMissing"], false);
    EXPECT_EQ(r["pdfFetched"], true);
    EXPECT_EQ(r["zipRefused"], false);
    EXPECT_EQ(r["zipSaved"], true);
    EXPECT_EQ(r["zipCancelled"], false);
    EXPECT_EQ(r["url"], true);
    EXPECT_NE(r.value("unknown", "").find("Unknown operation: format_disk"), std::string::npos) << r.dump();

    // Exactly the chosen files, with exactly the bytes given or fetched.
    EXPECT_EQ(read_file(downloads / "notes.txt"), "hi");
    EXPECT_EQ(read_file(downloads / "invoice.pdf"), "%PDF");
    EXPECT_EQ(read_file(downloads / "invoice.PDF"), "%PDF");
    EXPECT_EQ(read_file(downloads / "factura.pdf"), kPdfBytes);
    EXPECT_EQ(read_file(downloads / "backup.zip"), kZipBytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(downloads), fs::directory_iterator()), 5);

    // Dialogs open in ~/Downloads with the proposed name and the filter of their kind; a failed
    // fetch shows none.
    const std::string folder = "Save dialog: folder " + downloads.string();
    for (const std::string line :
         {folder + ", name notes.txt, filter none", folder + ", name invoice, filter PDF Files (*.pdf)",
          folder + ", name factura, filter PDF Files (*.pdf)", folder + ", name backup, filter ZIP Files (*.zip)",
          std::string("Failed to fetch PDF: HTTP 404"), std::string("Failed to fetch ZIP: HTTP 4"),
          std::string("User cancelled the save dialog"), "ZIP saved successfully to: " + (downloads / "backup.zip").string(),
          std::string("Save file error: data must hold byte values 0-255")})
        EXPECT_NE(out.find(line), std::string::npos) << line;
    EXPECT_EQ(out.find("name missing.pdf"), std::string::npos);
    EXPECT_EQ(out.find("name arhiva.zip"), std::string::npos);

    // The archive request carried the page's object as its JSON body.
    bool posted = false;
    for (const auto& request : outside.requests())
        if (request.path == "/archive" && request.body == R"({"year":2026,"month":11})")
            posted = request.headers.at("content-type") == "application/json";
    EXPECT_TRUE(posted);
    EXPECT_EQ(read_file(opened), "https://www.anaf.ro/\n");

    // A picture of the window's first screen, kept with the browser tests' screenshots.
    ASSERT_TRUE(fs::exists(snapshot)) << out;
    EXPECT_GT(fs::file_size(snapshot), 10'000u);
}

// Without a display the program still serves, and says why there is no window.
TEST(DesktopWindow, WithoutADisplayServesHeadless) {
    TestServer app({.env = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, .headless = false});
    EXPECT_TRUE(app.output_has("No display found: serving without a window."));
    EXPECT_EQ(app.get("/api/businesses").status, 200);
}

}  // namespace
