#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

#include "efactura/generator.h"
#include "support/temp_dir.h"
#include "unit/efactura/sample_invoices.h"

// Runs the national system's schema and business rules over the files we write. Needs the
// shared validator and a Java runtime; skipped cleanly where either is missing.
namespace {

const std::filesystem::path kValidator = QUORVEL_SOURCE_DIR "/../shared/validators/efactura/validate";

bool java_available() { return std::system("command -v java >/dev/null 2>&1") == 0; }

struct Sample {
    const char* name;
    efactura::UBLInvoice (*build)();
};

void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.name; }

class UBLInvoiceValidationTest : public ::testing::TestWithParam<Sample> {};


// The validator's exit status (0 passed, 1 failed, 2 tools missing) and its report.
std::pair<int, std::string> validate(const std::filesystem::path& file) {
    auto report = file.parent_path() / "report.txt";
    std::string command = "'" + kValidator.string() + "' '" + file.string() + "' >'" + report.string() + "' 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(report);
    std::stringstream output;
    output << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output.str()};
}

#define SKIP_WITHOUT_VALIDATOR()                                                            \
    do {                                                                                    \
        if (!std::filesystem::exists(kValidator)) GTEST_SKIP() << "no validator at " << kValidator; \
        if (!java_available()) GTEST_SKIP() << "no Java runtime";                           \
    } while (0)

TEST_P(UBLInvoiceValidationTest, WrittenFilePassesTheNationalRules) {
    SKIP_WITHOUT_VALIDATOR();
    quorvel::testing::TempDir dir;
    auto file = dir.path() / (std::string(GetParam().name) + ".xml");
    ASSERT_TRUE(efactura::UBLInvoiceGenerator().generate(GetParam().build(), file));

    auto [status, output] = validate(file);
    if (status == 2) GTEST_SKIP() << output;
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find(": OK"), std::string::npos) << output;
}

// The shape a supplier without VAT code used to get (an empty VAT id and no fiscal code) is
// refused by the national rules; the sample above with the fiscal code passes.
TEST(UBLInvoiceValidationRegressionTest, NonVatPayerWithEmptyVatIdIsRejected) {
    SKIP_WITHOUT_VALIDATOR();
    auto invoice = sample_invoices::non_vat_payer();
    auto& supplier = invoice.accounting_supplier_party;
    supplier.party_tax_scheme = efactura::UBLPartyTaxScheme{"", {}};
    supplier.party_legal_entity.company_id.reset();
    quorvel::testing::TempDir dir;
    auto file = dir.path() / "old_non_vat_shape.xml";
    ASSERT_TRUE(efactura::UBLInvoiceGenerator().generate(invoice, file));

    auto [status, output] = validate(file);
    if (status == 2) GTEST_SKIP() << output;
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("BR-RO-065"), std::string::npos) << output;
}

// A document in EUR without its VAT in RON breaks the national rule BR-RO-030.
TEST(UBLInvoiceValidationRegressionTest, InvoiceInEurWithoutTaxCurrencyIsRejected) {
    SKIP_WITHOUT_VALIDATOR();
    auto invoice = sample_invoices::issued_in_eur();
    invoice.tax_currency_code.reset();
    invoice.tax_currency_tax_total.reset();
    quorvel::testing::TempDir dir;
    auto file = dir.path() / "eur_without_ron_vat.xml";
    ASSERT_TRUE(efactura::UBLInvoiceGenerator().generate(invoice, file));

    auto [status, output] = validate(file);
    if (status == 2) GTEST_SKIP() << output;
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("BR-RO-030"), std::string::npos) << output;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Samples, UBLInvoiceValidationTest,
    ::testing::Values(Sample{"vat_payer_19", sample_invoices::vat_payer_19},
                      Sample{"mixed_19_9_0", sample_invoices::mixed_rates},
                      Sample{"non_vat_payer_0", sample_invoices::non_vat_payer},
                      Sample{"eur_priced_in_ron", sample_invoices::eur_priced_in_ron},
                      Sample{"issued_in_eur", sample_invoices::issued_in_eur},
                      Sample{"storno_with_reference", sample_invoices::storno},
                      Sample{"bucharest_client_awkward_texts", sample_invoices::bucharest_client_with_awkward_texts}),
    [](const ::testing::TestParamInfo<Sample>& info) { return std::string(info.param.name); });
