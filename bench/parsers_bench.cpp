// Parsing speed of large statements, beside what a user would otherwise reach for:
//   ING business CSV  the reference's generated 100,000-row file, read into transactions (parse)
//                     and row by row with each row's hash (parse_rows), against Python's csv
//                     module reading and converting the same file (csv/bench_csv.py), same run;
//   MT940             a 100,000-line statement (about 33,000 transactions) read into transactions,
//                     and row by row with each row's hash.
// Every figure is the median of kRuns after one warm-up; hashes are always included. On a busy
// machine wall time mostly measures waiting, so the CPU time of each side is printed too (the
// Python side's from its whole process, spread over its warm-up and runs).
//   QUORVEL_PERF_REFERENCE  the reference folder (default: the one beside the checkout)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include "adapters/processor/ing/ing_csv_parser.h"
#include "adapters/processor/mt940/mt940_parser.h"
#include "domain/models/bank/transaction_hash.h"
#include "perf_reference.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::bench;

namespace {

constexpr int kIngRows = 100000;
constexpr int kMt940Lines = 100000;
constexpr int kRuns = 5;
constexpr const char* kPython = "/usr/bin/python3";

class BenchDir {
public:
    BenchDir() {
        std::string tmpl = (fs::temp_directory_path() / "quorvel-parsers-bench-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        path_ = tmpl;
    }
    ~BenchDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The same rows the reference writes, for a run without it: quoted multi-line details included.
void write_own_ing(const fs::path& path) {
    std::string text =
        "numar cont;data procesarii;suma;valuta;tip tranzactie ;nume beneficiar/ordonator;"
        "adresa beneficiar/ordonator;cont beneficiar/ordonator;banca beneficiar/ordonator;"
        "detalii tranzactie;sold intermediar\r\n";
    char row[512];
    for (int i = 0; i < kIngRows; ++i) {
        std::snprintf(row, sizeof row,
                      "RO49INGB0000999901234567;%02d.%02d.2025;%s%d,%02d;RON;Plata debit;Furnizor %d SRL;"
                      "Str. Lunga %d, Cluj;RO02BTRL00000000000%05d;Banca Transilvania;"
                      "\"Referinta: ING%d\r\nDetalii: plata factura \"\"QV-%d\"\"\";%d,%02d\r\n",
                      i % 28 + 1, i % 12 + 1, i % 3 ? "-" : "", i % 5000, i % 100, i % 700, i % 90, i, i, i,
                      100000 - i % 1000, i % 100);
        text += row;
    }
    std::ofstream(path, std::ios::binary) << text;
}

void write_mt940(const fs::path& path) {
    std::string text = ":20:STMT\n:25:RO49BTRL0000000000000001\n:28C:1/1\n:60F:C250101RON1000000,00\n";
    int lines = 4;
    char line[256];
    for (int i = 0; lines + 3 < kMt940Lines; ++i) {
        std::snprintf(line, sizeof line,
                      ":61:25%02d%02d%02d%02d%s%d,%02dNTRFREF%d//B%d\n"
                      ":86:Plata factura FV-%d catre Furnizor %d SRL\n"
                      "RO02BTRL00000000000%05d\n",
                      i % 12 + 1, i % 28 + 1, i % 12 + 1, i % 28 + 1, i % 3 ? "D" : "C", i % 5000, i % 100, i, i,
                      i, i % 700, i);
        text += line;
        lines += 3;
    }
    text += ":62F:C251231RON1234567,89\n-\n";
    std::ofstream(path, std::ios::binary) << text;
}

double cpu_now() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

struct Timing {
    double wall;  // median seconds
    double cpu;   // median CPU seconds
};

// Medians of kRuns calls after a warm-up; the call returns how many rows it read.
Timing measure(const std::function<std::size_t()>& call, std::size_t expected_rows, const char* what) {
    if (call() != expected_rows) {
        std::fprintf(stdout, "%s: expected %zu rows\n", what, expected_rows);
        std::exit(1);
    }
    std::vector<double> wall, cpu;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double cpu_start = cpu_now();
        const std::size_t rows = call();
        cpu.push_back(cpu_now() - cpu_start);
        wall.push_back(seconds_since(start));
        if (rows != expected_rows) std::exit(1);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[kRuns / 2], cpu[kRuns / 2]};
}

double children_cpu() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

void print_rate(const char* name, double rows, const Timing& t, const char* unit, const char* note = "") {
    std::printf("%s: %.0f %s%s\n", name, rows / t.wall, unit, note);
    std::printf("%s.cpu: %.0f %s\n", name, rows / t.cpu, unit);
}

}  // namespace

int main() {
    // Row warnings and "Parsed N" lines would only measure the terminal.
    std::freopen("/dev/null", "w", stderr);
    const BenchDir dir;
    const auto reference = perf_reference();
    const fs::path ing = dir.path() / "ing-100000.csv";
    bool reference_file = false;
    if (reference) {
        const std::string command = std::string(kPython) + " " + shell_quoted((*reference / "csv" / "gen_ing_csv.py").string()) +
                                    " " + std::to_string(kIngRows) + " " + shell_quoted(ing.string());
        reference_file = run_command(command).has_value();
        if (!reference_file) std::printf("# the reference's generator failed: reading our own CSV, ratio skipped\n");
    }
    if (!reference_file) write_own_ing(ing);
    const fs::path mt940 = dir.path() / "statement.sta";
    write_mt940(mt940);

    std::printf("# load average: %s\n", load_average().c_str());
    const INGCSVParser ing_parser;
    const Timing ing_parse = measure([&] { return ing_parser.parse(ing).size(); }, kIngRows, "ing parse");
    print_rate(("parsers.ing.parse." + std::to_string(kIngRows)).c_str(), kIngRows, ing_parse, "rows/s");

    char hash[64];
    std::size_t checksum = 0;
    const Timing ing_rows = measure(
        [&] {
            std::size_t rows = 0;
            ing_parser.parse_rows(ing, [&](const StatementFieldsView& row) {
                transaction_hash_into(row, hash);
                checksum += static_cast<unsigned char>(hash[0]);
                ++rows;
            });
            return rows;
        },
        kIngRows, "ing rows");
    print_rate(("parsers.ing.rows." + std::to_string(kIngRows)).c_str(), kIngRows, ing_rows, "rows/s",
               " (row by row, each hashed)");

    const MT940Parser mt940_parser;
    const std::size_t mt940_rows = mt940_parser.parse(mt940).size();
    const Timing mt940_time = measure([&] { return mt940_parser.parse(mt940).size(); }, mt940_rows, "mt940");
    print_rate(("parsers.mt940." + std::to_string(kMt940Lines) + "lines").c_str(), static_cast<double>(mt940_rows),
               mt940_time, "tx/s", (" (" + std::to_string(mt940_rows) + " transactions)").c_str());

    const Timing mt940_stream = measure(
        [&] {
            std::size_t rows = 0;
            mt940_parser.parse_rows(mt940, [&](const StatementFieldsView& row) {
                transaction_hash_into(row, hash);
                checksum += static_cast<unsigned char>(hash[0]);
                ++rows;
            });
            return rows;
        },
        mt940_rows, "mt940 rows");
    print_rate(("parsers.mt940.rows." + std::to_string(kMt940Lines) + "lines").c_str(), static_cast<double>(mt940_rows),
               mt940_stream, "tx/s", " (row by row, each hashed)");

    if (reference_file) {
        const std::string command = std::string(kPython) + " " +
                                    shell_quoted((*reference / "csv" / "bench_csv.py").string()) + " --runs " +
                                    std::to_string(kRuns) + " " + shell_quoted(ing.string()) + " 2>/dev/null";
        const double cpu_before = children_cpu();
        const auto out = run_command(command);
        // Its warm-up and runs each read and convert the file once.
        const double python_cpu = (children_cpu() - cpu_before) / (kRuns + 1);
        const auto python = out ? figure(*out, "csv.ing.python." + std::to_string(kIngRows)) : std::nullopt;
        if (python && *python > 0) {
            const double python_cpu_rate = kIngRows / python_cpu;
            std::printf("csv.ing.python.%d: %.0f rows/s\n", kIngRows, *python);
            std::printf("csv.ing.python.%d.cpu: %.0f rows/s (process CPU time per read)\n", kIngRows, python_cpu_rate);
            std::printf("ratio.ing.parse_vs_python: %.2f (cpu %.2f)\n", kIngRows / ing_parse.wall / *python,
                        kIngRows / ing_parse.cpu / python_cpu_rate);
            std::printf("ratio.ing.rows_vs_python: %.2f (cpu %.2f)\n", kIngRows / ing_rows.wall / *python,
                        kIngRows / ing_rows.cpu / python_cpu_rate);
        } else {
            std::printf("# the Python reference did not run: ratio skipped\n");
        }
    }
    std::printf("# load average: %s (checksum %zu)\n", load_average().c_str(), checksum % 10);
    return 0;
}
