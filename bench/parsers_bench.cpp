// Parsing speed of large statements: a 100,000-row ING business CSV and a 100,000-line MT940 file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "adapters/processor/ing/ing_csv_parser.h"
#include "adapters/processor/mt940/mt940_parser.h"

namespace {

constexpr int kIngRows = 100000;
constexpr int kMt940Lines = 100000;

const std::filesystem::path& bench_dir() {
    static const std::filesystem::path dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quorvel-bench-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        std::atexit([] { std::filesystem::remove_all(bench_dir()); });
        return std::filesystem::path(tmpl);
    }();
    return dir;
}

std::filesystem::path write(const std::string& name, const std::string& content) {
    const auto path = bench_dir() / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

const std::filesystem::path& ing_file() {
    static const std::filesystem::path path = [] {
        std::string text =
            "numar cont;data procesarii;suma;valuta;tip tranzactie ;nume beneficiar/ordonator;"
            "adresa beneficiar/ordonator;cont beneficiar/ordonator;banca beneficiar/ordonator;"
            "detalii tranzactie;sold intermediar;CUI Contrapartida\r\n";
        char row[512];
        for (int i = 0; i < kIngRows; ++i) {
            std::snprintf(row, sizeof row,
                          "RO49INGB0000999900000001;%02d.%02d.2025;%s%d,%02d;RON;Plata debit ;Furnizor %d SRL;"
                          "Str. Lunga %d, Cluj;RO02BTRL00000000000%05d;Banca Transilvania;"
                          "\"Factura FV-%d; plata \"\"integrala\"\"\r\nref %d\";%d,%02d;RO%d\r\n",
                          i % 28 + 1, i % 12 + 1, i % 3 ? "-" : "", i % 5000, i % 100, i % 700, i % 90, i,
                          i, i, 100000 - i % 1000, i % 100, 1000 + i % 9000);
            text += row;
        }
        return write("ing.csv", text);
    }();
    return path;
}

const std::filesystem::path& mt940_file() {
    static const std::filesystem::path path = [] {
        std::string text = ":20:STMT\n:25:RO49BTRL0000000000000001\n:28C:1/1\n:60F:C250101RON1000000,00\n";
        int lines = 4;
        char line[256];
        for (int i = 0; lines + 3 < kMt940Lines; ++i) {
            std::snprintf(line, sizeof line,
                          ":61:25%02d%02d%02d%02d%s%d,%02dNTRFREF%d//B%d\n"
                          ":86:Plata factura FV-%d catre Furnizor %d SRL\n"
                          "RO02BTRL00000000000%05d\n",
                          i % 12 + 1, i % 28 + 1, i % 12 + 1, i % 28 + 1, i % 3 ? "D" : "C", i % 5000, i % 100,
                          i, i, i, i % 700, i);
            text += line;
            lines += 3;
        }
        text += ":62F:C251231RON1234567,89\n-\n";
        return write("statement.sta", text);
    }();
    return path;
}

void BM_IngCsv100kRows(benchmark::State& state) {
    const auto& path = ing_file();
    const quorvel::INGCSVParser parser;
    std::size_t rows = 0;
    for (auto _ : state) {
        auto transactions = parser.parse(path);
        rows = transactions.size();
        benchmark::DoNotOptimize(transactions);
    }
    if (rows != kIngRows) state.SkipWithError("not every row was parsed");
    state.counters["rows_per_second"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_IngCsv100kRows)->Unit(benchmark::kMillisecond);

void BM_Mt940100kLines(benchmark::State& state) {
    const auto& path = mt940_file();
    const quorvel::MT940Parser parser;
    std::size_t rows = 0;
    for (auto _ : state) {
        auto transactions = parser.parse(path);
        rows = transactions.size();
        benchmark::DoNotOptimize(transactions);
    }
    if (rows == 0) state.SkipWithError("no transaction parsed");
    state.counters["rows_per_second"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(kMt940Lines), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Mt940100kLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
