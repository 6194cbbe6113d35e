/*
 * Writes each sample invoice to a temporary XML file with the UBL generator and runs the external
 * validator script over it, turning the script's exit status and combined output into a pair. The
 * parameterized test expects exit status 0 and ": OK" in the report for every sample. The
 * regression test changes two samples and expects exit status 1 with the matching rule id in the
 * report. Both tests skip when the validator path is absent, when no java is found on the PATH, or
 * when the script itself reports status 2.
 */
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

// Built by string-literal concatenation, so QUORVEL_SOURCE_DIR must be defined at build time as a
// string literal.
const std::filesystem::path kValidator = QUORVEL_SOURCE_DIR "/../shared/validators/efactura/validate";

// Asks the shell whether a java command is on the PATH; std::system returns 0 only when `command
// -v` finds it.
bool java_available() { return std::system("command -v java >/dev/null 2>&1") == 0; }

// The name serves as the test-name suffix and the output file stem, and build produces a fresh
// invoice on each call.
struct Sample {
    const char* name;
    efactura::UBLInvoice (*build)();
};

// Lets googletest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.name; }

class UBLInvoiceValidationTest : public ::testing::TestWithParam<Sample> {};


// The validator's exit status (0 passed, 1 failed, 2 tools missing) and its report.
std::pair<int, std::string> validate(const std::filesystem::path& file) {
    // The report sits beside the checked file, so every call made in the same directory overwrites
    // the previous report.txt.
    auto report = file.parent_path() / "report.txt";
    // Both stdout and stderr go into the report, so the caller sees the rule messages and any tool
    // errors.
    std::string command = "'" + kValidator.string() + "' '" + file.string() + "' >'" + report.string() + "' 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(report);
    std::stringstream output;
    output << in.rdbuf();
    // std::system returns a wait status rather than the exit code; a run that did not exit
    // normally, such as one killed by a signal, maps to -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output.str()};
}

// This is a macro, not a function, because GTEST_SKIP returns from the function it appears in, and
// the skip must end the test body itself.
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
    // Status 2 means the validator's own tools are missing, so the test skips and shows the report
    // instead of failing.
    if (status == 2) GTEST_SKIP() << output;
    EXPECT_EQ(status, 0) << output;
    // Both checks are needed: the exit code and the OK marker in the report.
    EXPECT_NE(output.find(": OK"), std::string::npos) << output;
}

// Shapes the writer used to produce, each refused by a national rule; the samples above pass.
TEST(UBLInvoiceValidationRegressionTest, OldShapesAreRejectedByTheirRule) {
    SKIP_WITHOUT_VALIDATOR();
    struct Case {
        const char* name;
        efactura::UBLInvoice invoice;
        const char* rule;
    };
    // A supplier without VAT code: an empty VAT id and no fiscal code.
    auto non_vat = sample_invoices::non_vat_payer();
    // Empty VAT id with a default-constructed tax scheme; together with the removed company id,
    // the supplier carries no fiscal code at all.
    non_vat.accounting_supplier_party.party_tax_scheme = efactura::UBLPartyTaxScheme{"", {}};
    non_vat.accounting_supplier_party.party_legal_entity.company_id.reset();
    // A document in EUR without its VAT in RON.
    auto in_eur = sample_invoices::issued_in_eur();
    in_eur.tax_currency_code.reset();
    in_eur.tax_currency_tax_total.reset();
    const Case cases[] = {{"old_non_vat_shape", non_vat, "BR-RO-065"}, {"eur_without_ron_vat", in_eur, "BR-RO-030"}};

    quorvel::testing::TempDir dir;
    for (const auto& c : cases) {
        auto file = dir.path() / (std::string(c.name) + ".xml");
        ASSERT_TRUE(efactura::UBLInvoiceGenerator().generate(c.invoice, file)) << c.name;
        auto [status, output] = validate(file);
        // A skip inside the loop ends the whole test, so the cases after it do not run.
        if (status == 2) GTEST_SKIP() << output;
        EXPECT_EQ(status, 1) << c.name << "\n" << output;
        EXPECT_NE(output.find(c.rule), std::string::npos) << c.name << "\n" << output;
    }
}

}  // namespace

// Test names come from Sample::name, so each name must be unique and made only of letters, digits
// and underscores, as googletest requires.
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
