// Memory that one large upload costs the real server: the peak resident size (VmHWM) during the
// request, above the resident size just before it. Each case starts a fresh server.
//
//   pdf_200MB   a 200 MB archive statement (stored, not parsed)
//   csv_100MB   a 100 MB ING statement of about 600,000 rows (parsed and imported)
//   zip_1GiB    a small MT940 ZIP whose four members unpack to 256 MiB each
// QUORVEL_BENCH_BINARY names another build of the program to measure instead (an older one).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "process_memory.h"
#include "support/temp_dir.h"
#include "support/test_server.h"

using quorvel::testing::TempDir;
using quorvel::testing::TestServer;
using json = nlohmann::json;

namespace {

using quorvel::bench::idle_kib;
using quorvel::bench::status_kib;

// The IBAN the two ING cases upload to; ing_rows also writes it in each row's account column.
constexpr const char* kIng = "RO49INGB0000999900000001";
constexpr const char* kBt = "RO49BTRL0000000000000001";
// 1,048,576 bytes; the counters and printed sizes are in MiB.
constexpr std::size_t kMiB = std::size_t{1} << 20;


// Writes a header line, then rows until the text reaches bytes, going past it by at most one row.
// Example: row i = 29 has date 28 - 1 = 27 (27.03.2025), amount -29,29, supplier 29 and balance
// 99971,00.
std::string ing_rows(std::size_t bytes) {
    std::string out =
        "numar cont;data procesarii;suma;valuta;tip tranzactie ;nume beneficiar/ordonator;"
        "adresa beneficiar/ordonator;cont beneficiar/ordonator;banca beneficiar/ordonator;"
        "detalii tranzactie;sold intermediar;CUI Contrapartida\n";
    // Every row is under 256 bytes, so this reserve covers the overshoot and the string is never
    // regrown.
    out.reserve(bytes + 256);
    char line[256];
    for (int i = 0; out.size() < bytes; ++i) {
        std::snprintf(line, sizeof line,
                      "RO49INGB0000999900000001;%02d.03.2025;-%d,%02d;RON;Plata debit;Furnizor %d SRL;Str. Lunga %d;"
                      "RO02BTRL0000000000000002;Banca Transilvania;Factura %d;%d,00;RO%d\n",
                      28 - i % 28, i % 5000, i % 100, i % 300, i % 90, i, 100000 - i, 1000 + i % 300);
        out += line;
    }
    return out;
}

// A short MT940 statement, then filler lines after its end mark up to `bytes`.
std::string padded_mt940(std::size_t bytes) {
    std::string out =
        ":20:STMT1\n:25:RO49BTRL0000000000000001\n:28C:1/1\n:60F:C250301RON1000,00\n"
        ":61:2503020302D12,50NTRFNONREF\n:86:Coffee\n:61:2503030303C100,00NTRFNONREF\n:86:Invoice 7\n"
        ":62F:C250331RON1087,50\n-\n";
    // Each filler line is 63 'Z' plus a newline, 64 bytes in all.
    const std::string filler(63, 'Z');
    out.reserve(bytes);
    while (out.size() + filler.size() + 1 <= bytes) out += filler + "\n";
    // For sizes above the statement itself, fewer than 64 bytes remain here, and newlines fill
    // them so the result is exactly bytes long.
    out.append(bytes - out.size(), '\n');
    return out;
}

// Writes the members to a ZIP in a temporary directory and returns the file's bytes. libzip
// neither copies nor frees the buffers (last argument 0) and reads them when zip_close writes the
// archive, so each string must live until this function returns.
std::string zip_of(const std::vector<std::pair<std::string, const std::string*>>& members) {
    // The directory is removed when the function returns, after the bytes have been read.
    TempDir dir;
    const auto path = dir.path() / "a.zip";
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("cannot create zip");
    for (const auto& [name, content] : members) {
        zip_source_t* source = zip_source_buffer(archive, content->data(), content->size(), 0);
        zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("cannot write zip");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Builds one form-data part named "file", followed by the closing boundary with its trailing "--".
std::string multipart(const std::string& boundary, const std::string& filename, const std::string& content) {
    std::string body;
    body.reserve(content.size() + 256);
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + filename +
            "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    body += content;
    body += "\r\n--" + boundary + "--\r\n";
    return body;
}

// Uploads the file into a fresh server and reports the server's peak above its idle size.
void measure_upload(benchmark::State& state, const char* label, const std::string& iban, const std::string& bank_type,
                    const std::string& query, const std::string& filename, const std::string& content) {
    const std::string boundary = "----quorvel-bench-upload";
    // Built once, outside the loop; only the server's memory is measured, not this process's.
    const std::string body = multipart(boundary, filename, content);
    for (auto _ : state) {
        // Starting the server and creating the account are kept out of the timing.
        state.PauseTiming();
        TestServer::Options options;
        // An empty variable is treated as unset.
        if (const char* other = std::getenv("QUORVEL_BENCH_BINARY"); other != nullptr && *other != '\0')
            options.binary = other;
        TestServer server(options);
        // The upload names this IBAN, so the account must exist first.
        auto made = server.post("/api/bank-accounts", json{{"account_name", "Bench"}, {"bank_name", bank_type},
                                                           {"bank_type", bank_type}, {"iban", iban}});
        if (made.status != 200) {
            state.SkipWithError("account not created");
            return;
        }
        // The server's size before the request, subtracted from VmHWM below.
        const long idle = idle_kib(server.pid());
        state.ResumeTiming();

        httplib::Client client("127.0.0.1", server.port());
        // Read and write timeouts of 900 seconds, since a large import can keep the request open
        // for minutes.
        client.set_read_timeout(900, 0);
        client.set_write_timeout(900, 0);
        // Each case's query starts with '&', so it continues the query string.
        auto res = client.Post("/api/statement-imports/upload?bank_account_iban=" + iban + query, body,
                               "multipart/form-data; boundary=" + boundary);

        state.PauseTiming();
        // VmHWM is the process's highest resident size so far, so it is read after the answer and
        // before the server stops.
        const long peak_kib = status_kib(server.pid(), "VmHWM");
        if (!res || res->status != 200) {
            state.SkipWithError(res ? ("upload failed: " + res->body.substr(0, 200)).c_str() : "no answer");
            return;
        }
        // The body size counts the multipart framing as well as the file.
        state.counters["upload_MiB"] = static_cast<double>(body.size()) / kMiB;
        state.counters["idle_MiB"] = idle / 1024.0;
        state.counters["peak_above_idle_MiB"] = (peak_kib - idle) / 1024.0;
        std::printf("%s: upload %.1f MiB, server idle %.1f MiB, peak above idle %.1f MiB\n", label,
                    static_cast<double>(body.size()) / kMiB, idle / 1024.0, (peak_kib - idle) / 1024.0);
        // The server is stopped while timing is paused; the next iteration, if any, starts a new
        // one.
        server.stop();
        state.ResumeTiming();
    }
}

void BM_UploadMemory_pdf_200MB(benchmark::State& state) {
    std::string pdf = "%PDF-1.4\n";
    // 200,000,000 bytes (about 190.7 MiB): the header, then 'P' padding.
    pdf.resize(200 * 1000 * 1000, 'P');
    measure_upload(state, "pdf_200MB", kIng, "ING Bank", "&document_format=pdf&month_year=2025-03", "extras.pdf", pdf);
}

void BM_UploadMemory_csv_100MB(benchmark::State& state) {
    measure_upload(state, "csv_100MB", kIng, "ING Bank", "&document_format=csv", "extras.csv", ing_rows(100 * 1000 * 1000));
}

void BM_UploadMemory_zip_1GiB(benchmark::State& state) {
    // All four members point at this one string, so 1 GiB of unpacked data comes from 256 MiB held
    // in memory.
    const std::string member = padded_mt940(256 * kMiB);
    const std::string zip =
        zip_of({{"a.sta", &member}, {"b.sta", &member}, {"c.sta", &member}, {"d.sta", &member}});
    measure_upload(state, "zip_1GiB", kBt, "Banca Transilvania", "&document_format=mt940", "statements.zip", zip);
}

}  // namespace

// Each case runs one iteration in wall-clock time, and every case starts its own server.
BENCHMARK(BM_UploadMemory_pdf_200MB)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_UploadMemory_csv_100MB)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_UploadMemory_zip_1GiB)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
