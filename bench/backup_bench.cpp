// Time and memory of a backup of a large data directory and of its restore, through HTTP
// against the real server: a business with 200 documents of 5 MB of random bytes (1 GB that
// deflate cannot shrink). For each step: the wall time and the server's peak resident size
// (VmHWM) above its resident size just before the request. Goal: under 64 MiB each.
// QUORVEL_BACKUP_BENCH_DOCS sets another number of documents.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

#include "bench_stats.h"
#include "process_memory.h"
#include "support/temp_dir.h"
#include "support/test_server.h"

using quorvel::testing::TempDir;
using quorvel::testing::TestServer;
using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

using quorvel::bench::idle_kib;
using quorvel::bench::status_kib;

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kDocumentBytes = 5 * 1000 * 1000;


// Fills a string of `size` bytes with 64-bit words from the generator, 8 bytes per step; a tail
// shorter than 8 bytes keeps its zero fill, and 5,000,000 = 625,000 × 8 leaves none.
std::string random_bytes(std::mt19937_64& rng, std::size_t size) {
    std::string out(size, '\0');
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const std::uint64_t v = rng();
        std::memcpy(out.data() + i, &v, 8);
    }
    return out;
}

int document_count() {
    const char* text = std::getenv("QUORVEL_BACKUP_BENCH_DOCS");
    // An unset or empty variable gives 200; other text goes through atoi, so "50" gives 50 and
    // non-numeric text gives 0, which uploads no documents.
    return text && *text ? std::atoi(text) : 200;
}

struct Step {
    double ms = 0;
    double peak_above_idle_mib = 0;
};

// Records two counters named after the step, seconds and peak MiB, and prints the rate as archive
// MiB over seconds, e.g. 1,000 MiB in 20 s prints 50 MiB/s.
void report(benchmark::State& state, const char* name, const Step& step, double mib) {
    state.counters[std::string(name) + "_s"] = step.ms / 1000;
    state.counters[std::string(name) + "_peak_MiB"] = step.peak_above_idle_mib;
    std::printf("%-8s %8.0f MiB in %6.1f s (%6.1f MiB/s), server peak above idle %6.1f MiB\n", name, mib,
                step.ms / 1000, mib / (step.ms / 1000), step.peak_above_idle_mib);
}

void BM_Backup_1GB(benchmark::State& state) {
    // Setup, both steps and teardown all run with timing paused, so the benchmark's own time stays
    // near zero and the figures come from the counters and printed lines.
    for (auto _ : state) {
        state.PauseTiming();
        TestServer::Options options;
        // The restore upload is as large as the data.
        options.env["QUORVEL_MAX_UPLOAD_BYTES"] = std::to_string(std::uint64_t{8} << 30);
        // 8 << 30 is 8 GiB, well above the 1 GB of documents the restore sends back.
        TestServer server(options);
        auto client_made = server.post("/api/clients", json{{"name", "Bench SRL"}, {"address", "Str. Lungă 1"}});
        if (client_made.status != 200) return state.SkipWithError("client not created");
        const std::string docs = "/api/clients/" + std::to_string(client_made.json_body()["id"].get<long long>()) + "/documents";
        // A fixed seed makes each run upload the same bytes.
        std::mt19937_64 rng(42);
        const int count = document_count();
        for (int i = 0; i < count; ++i) {
            auto res = server.upload(docs, "scan_" + std::to_string(i) + ".pdf", random_bytes(rng, kDocumentBytes));
            if (res.status != 200) return state.SkipWithError(("upload failed: " + res.body).c_str());
        }
        std::printf("data directory: %d documents of %zu bytes\n", count, kDocumentBytes);

        httplib::Client http("127.0.0.1", server.port());
        http.set_read_timeout(1800, 0);
        http.set_write_timeout(1800, 0);
        TempDir local;
        const fs::path archive = local.path() / "backup.zip";

        // Backup: the answer goes straight to a file here too.
        long idle = idle_kib(server.pid());
        auto start = std::chrono::steady_clock::now();
        {
            // The block closes the stream before the file size is read below, so every buffered
            // byte is on disk by then.
            std::ofstream out(archive, std::ios::binary);
            httplib::Request req;
            req.method = "POST";
            req.path = "/api/backup/export";
            // Returning false once the stream has failed stops httplib's receipt of the body.
            req.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
                out.write(data, static_cast<std::streamsize>(length));
                return static_cast<bool>(out);
            };
            auto res = http.send(req);
            if (!res || res->status != 200) return state.SkipWithError("backup failed");
        }
        // VmHWM and idle are both in KiB; their difference over 1024 gives MiB, e.g. 153,600 −
        // 102,400 = 51,200 KiB is 50 MiB.
        Step backup{quorvel::bench::ms_since(start), (status_kib(server.pid(), "VmHWM") - idle) / 1024.0};
        const double archive_mib = static_cast<double>(fs::file_size(archive)) / kMiB;

        // Restore: the multipart body is read from the file while it is sent.
        const std::string boundary = "----quorvel-bench-restore";
        const std::string head = "--" + boundary +
                                 "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"backup.zip\"\r\n"
                                 "Content-Type: application/zip\r\n\r\n";
        const std::string tail = "\r\n--" + boundary + "--\r\n";
        const std::size_t file_size = fs::file_size(archive);
        // total is sent as the body length up front, so the three parts the provider writes must
        // add up to exactly it.
        const std::size_t total = head.size() + file_size + tail.size();
        std::ifstream in(archive, std::ios::binary);
        std::vector<char> buffer(kMiB);
        // idle is read again so the restore's peak is taken above the server's size after the
        // backup; the line printed below shows this second value.
        idle = idle_kib(server.pid());
        start = std::chrono::steady_clock::now();
        auto res = http.Post(
            "/api/backup/restore", total,
            [&](size_t offset, size_t length, httplib::DataSink& sink) {
                // httplib advances offset by what each call writes, and each branch stops at its
                // part's end, so one call never spans two parts: with a 60-byte head, offset 0
                // writes at most 60 bytes.
                if (offset < head.size()) return sink.write(head.data() + offset, std::min(length, head.size() - offset));
                if (offset < head.size() + file_size) {
                    // Seeking on each call keeps the file read in step with httplib's offset
                    // rather than the stream's own position.
                    in.seekg(static_cast<std::streamoff>(offset - head.size()));
                    // Each write is capped by the request, the 1 MiB buffer and the bytes left in
                    // the file.
                    const std::size_t want = std::min({length, buffer.size(), head.size() + file_size - offset});
                    in.read(buffer.data(), static_cast<std::streamsize>(want));
                    return sink.write(buffer.data(), static_cast<std::size_t>(in.gcount()));
                }
                const std::size_t at = offset - head.size() - file_size;
                return sink.write(tail.data() + at, std::min(length, tail.size() - at));
            },
            "multipart/form-data; boundary=" + boundary);
        if (!res || res->status != 200) {
            return state.SkipWithError(res ? ("restore failed: " + res->body.substr(0, 200)).c_str() : "no answer");
        }
        Step restore{quorvel::bench::ms_since(start), (status_kib(server.pid(), "VmHWM") - idle) / 1024.0};

        std::printf("server idle %.1f MiB\n", idle / 1024.0);
        report(state, "backup", backup, archive_mib);
        report(state, "restore", restore, archive_mib);
        server.stop();
        state.ResumeTiming();
    }
}

}  // namespace

// One iteration only, since each builds a fresh server and uploads the whole data set; results are
// shown in seconds of wall clock.
BENCHMARK(BM_Backup_1GB)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
