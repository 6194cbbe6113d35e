// Writing and re-reading the XML of a 100-line invoice.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "adapters/invoice_parsers/ubl_invoice_parser.h"
#include "efactura/generator.h"

namespace {

using namespace efactura;

// Builds one invoice of 100 lines whose VAT rate cycles 19, 9, 0 by index, giving 33 zero-rated
// lines (indices 2, 5, … 98) and 67 standard-rated ones.
UBLInvoice hundred_line_invoice() {
    UBLInvoice invoice;
    invoice.invoice_number = "BENCH-0100";
    invoice.issue_date = std::chrono::year{2024} / 3 / 15;
    invoice.due_date = std::chrono::year{2024} / 4 / 14;
    invoice.accounting_supplier_party.postal_address = {"Str. Memorandumului 28", "Cluj-Napoca", "RO-CJ", {}};
    invoice.accounting_supplier_party.party_tax_scheme = UBLPartyTaxScheme{"RO12345674", {}};
    invoice.accounting_supplier_party.party_legal_entity.registration_name = "Atelier Digital SRL";
    invoice.accounting_customer_party.postal_address = {"Bd. Revoluției 10", "Timișoara", "RO-TM", {}};
    invoice.accounting_customer_party.party_legal_entity = {"Client & Co SA", std::string("RO18547290")};
    invoice.payment_means = UBLPaymentMeans{{"RO49AAAA1B31007593840000"}};
    const Decimal rates[] = {Decimal(19), Decimal(9), Decimal(0)};
    for (int i = 0; i < 100; ++i) {
        const Decimal& rate = rates[i % 3];
        // Quantity is 1.5 plus the index, e.g. line i = 4 has 5.5 at a price of 248.7650 and rate
        // 9.
        invoice.add_invoice_line("Serviciu de dezvoltare nr. " + std::to_string(i + 1), Decimal::parse("1.5") + Decimal(i),
                                 Decimal::parse("248.7650"), UnitCode::HOUR, rate,
                                 rate.is_zero() ? TaxCategoryCode::ZERO_RATED : TaxCategoryCode::STANDARD_RATE);
    }
    return invoice;
}

// Model to bytes: totals and serialisation.
void BM_WriteHundredLineInvoiceXml(benchmark::State& state) {
    UBLInvoice invoice = hundred_line_invoice();
    for (auto _ : state) {
        // Totals are recomputed inside the loop, so each iteration times them together with the
        // serialisation.
        invoice.calculate_totals();
        std::string xml = UBLInvoiceGenerator::to_xml(invoice);
        // DoNotOptimize keeps the string from being discarded as unused.
        benchmark::DoNotOptimize(xml);
    }
}
BENCHMARK(BM_WriteHundredLineInvoiceXml);

// Through a file on disk, as the application generates it.
void BM_GenerateHundredLineInvoiceFile(benchmark::State& state) {
    UBLInvoice invoice = hundred_line_invoice();
    // Here totals are computed once before the loop, so only generate is timed.
    invoice.calculate_totals();
    auto path = std::filesystem::temp_directory_path() / "quorvel_efactura_bench.xml";
    UBLInvoiceGenerator generator;
    // Every iteration writes the same temporary path, which is removed once the loop ends.
    for (auto _ : state) benchmark::DoNotOptimize(generator.generate(invoice, path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_GenerateHundredLineInvoiceFile);

// Bytes back to number, currency, total and hash.
void BM_ReadHundredLineInvoiceXml(benchmark::State& state) {
    UBLInvoice invoice = hundred_line_invoice();
    invoice.calculate_totals();
    // The XML is produced once outside the loop; only parsing is timed.
    const std::string xml = UBLInvoiceGenerator::to_xml(invoice);
    quorvel::UBLInvoiceParser parser;
    for (auto _ : state) benchmark::DoNotOptimize(parser.parse_content(xml));
    // Bytes processed is iterations times the XML size, e.g. 10,000 iterations of a 200,000-byte
    // document count 2 GB, which the library reports as a rate.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_ReadHundredLineInvoiceXml);

// The hash alone, which the reader computes over every byte.
void BM_HashHundredLineInvoiceXml(benchmark::State& state) {
    UBLInvoice invoice = hundred_line_invoice();
    invoice.calculate_totals();
    const std::string xml = UBLInvoiceGenerator::to_xml(invoice);
    // Same XML as the reader's benchmark, so the two byte rates can be set side by side.
    for (auto _ : state) benchmark::DoNotOptimize(quorvel::UBLInvoiceParser::compute_xml_hash(xml));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_HashHundredLineInvoiceXml);

}  // namespace

BENCHMARK_MAIN();
