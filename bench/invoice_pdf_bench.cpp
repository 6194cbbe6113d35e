#include <benchmark/benchmark.h>

#include <filesystem>

#include "adapters/invoice_generators/pdf/pdf_invoice_file_generator.h"

// Drawing an invoice's PDF from the domain records, with 20 and 200 lines.
namespace {

using namespace quorvel;

Invoice sample_invoice(int lines) {
    Invoice inv;
    inv.id = 1;
    inv.invoice_number = "F-2025/001";
    inv.client_id = 1;
    inv.issue_date = *LocalDateTime::from_date(2025, 1, 15);
    inv.due_date = LocalDateTime::from_date(2025, 2, 14);
    inv.client_currency = "EUR";
    inv.invoice_currency = "RON";
    inv.exchange_rate = 4.9753;
    inv.notes = "Plata în 30 de zile.";
    for (int i = 0; i < lines; ++i)
        inv.items.emplace_back("Dezvoltare aplicație, modulul " + std::to_string(i + 1) +
                                   ": analiză, implementare și teste automate",
                               1.5 + i % 7, 33.335 + i, "hours", i % 3 == 0 ? 0.0 : 0.19);
    return inv;
}

void BM_GenerateInvoicePdf(benchmark::State& state) {
    const Invoice invoice = sample_invoice(static_cast<int>(state.range(0)));
    Business business;
    business.name = "Atelier Digital SRL";
    business.identifiers = RomanianBusinessIdentifiers{"RO12345674", "J12/345/2020"};
    business.address = {"Romania", std::string("Cluj"), "Cluj-Napoca", "Str. Memorandumului 28", std::nullopt};
    business.vat_code = "RO12345674";
    Client client;
    client.name = "Client Exemplu SA";
    client.address = "Bd. Revoluției 10";
    client.city = "Timișoara";
    client.custom_fields = {{"CUI", "RO18547290"}};
    BankAccount account;
    account.bank_name = "ING Bank";
    account.iban = "RO49AAAA1B31007593840000";
    const auto out = (std::filesystem::temp_directory_path() / "quorvel-bench-invoice.pdf").string();
    PDFInvoiceFileGenerator generator;
    for (auto _ : state) {
        if (!generator.generate(invoice, business, client, account, out)) {
            state.SkipWithError("generation failed");
            break;
        }
    }
    std::filesystem::remove(out);
}
BENCHMARK(BM_GenerateInvoicePdf)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
