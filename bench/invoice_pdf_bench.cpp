// Drawing an invoice's PDF in-process from the domain records, 20 and 200 lines, beside ReportLab
// drawing the same invoice (the performance reference), both measured in this one run.
//
// The invoice content comes from the reference's own sample_invoice(), so both sides draw the
// same text. The reference's figure is the median of 50 builds after 5 warm-ups; the program's
// is the median of 50 such builds before and 50 after it.
//   QUORVEL_PERF_REFERENCE  the reference folder (default: the one beside the checkout)
//   QUORVEL_PERF_WORK       where the reference keeps its fonts (as its run.sh)
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <cairo-pdf.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include "adapters/invoice_generators/pdf/pdf_invoice_file_generator.h"
#include "bench_stats.h"
#include "common/allocator.h"

namespace fs = std::filesystem;
using namespace quorvel;

namespace {

constexpr int kWarmups = 5;
constexpr int kRuns = 50;
constexpr const char* kPython = "/usr/bin/python3";

std::string env_or(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? v : fallback;
}

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::optional<std::string> run(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    if (pclose(pipe) != 0) return std::nullopt;
    return out;
}

struct Sample {
    Invoice invoice;
    Business business;
    Client client;
    BankAccount account;
};

LocalDateTime day(const std::string& iso) {
    return *LocalDateTime::from_date(std::stoi(iso.substr(0, 4)), std::stoi(iso.substr(5, 2)), std::stoi(iso.substr(8, 2)));
}

// The reference's invoice as the program's records: one currency, so no conversion is drawn.
Sample sample(const nlohmann::json& j) {
    Sample s;
    s.invoice.id = 1;
    s.invoice.client_id = 1;
    s.invoice.invoice_number = j["number"];
    s.invoice.issue_date = day(j["issue"]);
    s.invoice.due_date = day(j["due"]);
    s.invoice.client_currency = j["currency"];
    s.invoice.invoice_currency = j["currency"];
    s.invoice.notes = j["notes"];
    for (const auto& it : j["items"])
        s.invoice.items.emplace_back(it["description"].get<std::string>(), it["quantity"].get<double>(),
                                     it["unit_price"].get<double>(), it["unit"].get<std::string>(),
                                     it["vat_rate"].get<double>());
    const auto& b = j["business"];
    s.business.name = b["name"];
    s.business.address.country = b["country"];
    s.business.address.city = b["city"];
    s.business.address.address = b["address"];
    s.business.identifiers = RomanianBusinessIdentifiers{b["cui"].get<std::string>(), ""};
    s.business.vat_code = b["vat_code"];
    const auto& c = j["client"];
    s.client.name = c["name"];
    s.client.country = c["country"];
    s.client.state = c["state"];
    s.client.city = c["city"];
    s.client.address = c["address"];
    for (const auto& [k, v] : c["custom_fields"].items()) s.client.custom_fields.emplace_back(k, v.get<std::string>());
    s.client.background_color = c["background_color"];
    s.client.accent_color = c["accent_color"];
    const auto& a = j["bank"];
    s.account.bank_name = a["bank_name"];
    s.account.iban = a["iban"];
    s.account.swift_code = a["swift_code"];
    s.account.currency = a["currency"];
    return s;
}

using quorvel::bench::median;

// Adds the times of kRuns builds, after kWarmups when `warm_up`, to `times`.
bool time_builds(const Sample& s, const fs::path& out, bool warm_up, std::vector<double>& times) {
    PDFInvoiceFileGenerator generator;
    for (int i = warm_up ? -kWarmups : 0; i < kRuns; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!generator.generate(s.invoice, s.business, s.client, s.account, out.string())) return false;
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - t0;
        if (i >= 0) times.push_back(took.count());
    }
    return true;
}

// The figure the reference prints on its own line "pdf.inproc.reportlab.N: X ms".
std::optional<double> reportlab_ms(const std::string& env, const fs::path& reference, int lines) {
    const auto out = run(env + kPython + " " + quoted((reference / "pdf/invoice.py").string()) + " --lines " +
                         std::to_string(lines) + " --bench " + std::to_string(kRuns));
    const std::string key = "pdf.inproc.reportlab." + std::to_string(lines) + ": ";
    if (!out || out->find(key) == std::string::npos) return std::nullopt;
    return std::stod(out->substr(out->find(key) + key.size()));
}

// The libraries' floor: Pango and cairo alone writing a PDF of `pages` pages whose text uses
// every letter and digit in each of the invoice's four faces (nothing laid out or measured by
// us), finished as the invoice is: fonts subset and embedded, streams compressed.
double library_floor_ms(const fs::path& out, int pages) {
    std::vector<double> times;
    for (int run = 0; run < kWarmups + kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        cairo_surface_t* surface = cairo_pdf_surface_create(out.c_str(), 595.28, 841.89);
        cairo_t* cr = cairo_create(surface);
        PangoLayout* layout = pango_cairo_create_layout(cr);
        for (int page = 0; page < pages; ++page) {
            int y = 40;
            for (const char* face : {"IBM Plex Sans 9", "IBM Plex Sans Bold 9", "IBM Plex Sans Italic 9",
                                     "IBM Plex Sans Bold Italic 9"}) {
                PangoFontDescription* font = pango_font_description_from_string(face);
                pango_layout_set_font_description(layout, font);
                pango_font_description_free(font);
                pango_layout_set_text(layout, "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 .,:;-/%", -1);
                cairo_move_to(cr, 40, y);
                pango_cairo_show_layout(cr, layout);
                y += 20;
            }
            cairo_show_page(cr);
        }
        g_object_unref(layout);
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
        if (run >= kWarmups) times.push_back(quorvel::bench::ms_since(start));
    }
    return median(times);
}

}  // namespace

int main() {
    tune_allocator();  // as the program does at start
    const fs::path reference = env_or("QUORVEL_PERF_REFERENCE", QUORVEL_PERF_REFERENCE_DEFAULT);
    const fs::path work = env_or("QUORVEL_PERF_WORK", (fs::temp_directory_path() / "quorvel-perf-reference").string());
    const std::string env = "QUORVEL_PERF_WORK=" + quoted(work.string()) + " FONTS_DIR=" + quoted((work / "fonts").string()) + " ";
    if (!run(env + "bash " + quoted((reference / "pdf/fetch-fonts.sh").string()))) {
        std::cerr << "pdf: the performance reference is needed for the sample invoice; point QUORVEL_PERF_REFERENCE at it "
                     "and install python3-reportlab (now: " << reference << ")\n";
        return 1;
    }
    const fs::path out = fs::temp_directory_path() / ("quorvel-bench-invoice-" + std::to_string(::getpid()) + ".pdf");
    int status = 0;
    for (int lines : {20, 200}) {
        const auto text = run(env + kPython + " " + quoted(QUORVEL_BENCH_DIR "/pdf_reference_invoice.py") + " " +
                              quoted((reference / "pdf").string()) + " " + std::to_string(lines));
        if (!text) {
            std::cerr << "pdf: cannot read the reference's sample invoice (is python3-reportlab installed?)\n";
            return 1;
        }
        // The program's builds run before and after the reference's, so that both sides see the
        // same machine when its load drifts during the run.
        const Sample invoice = sample(nlohmann::json::parse(*text));
        std::vector<double> times;
        if (!time_builds(invoice, out, true, times)) {
            std::cerr << "pdf: generation failed\n";
            status = 1;
            break;
        }
        const auto theirs = reportlab_ms(env, reference, lines);
        time_builds(invoice, out, false, times);
        const double ours = median(times);
        std::printf("pdf.inproc.quorvel.%d: %.2f ms\n", lines, ours);
        if (!theirs) {
            std::printf("pdf.inproc.reportlab.%d: unavailable\n", lines);
            status = 1;
            continue;
        }
        std::printf("pdf.inproc.reportlab.%d: %.2f ms\n", lines, *theirs);
        std::printf("pdf.inproc.ratio.%d: %.2f (reportlab ms / quorvel ms)\n", lines, *theirs / ours);
        const int pages = lines == 20 ? 2 : 12;
        std::printf("pdf.inproc.library_floor.%d: %.2f ms (Pango and cairo alone, %d pages of the alphabet in the four faces)\n",
                    lines, library_floor_ms(out, pages), pages);
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove(out, ec);
    return status;
}
