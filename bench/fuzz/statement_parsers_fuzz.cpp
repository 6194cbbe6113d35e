// Feeds arbitrary bytes to every statement parser. A crash, a sanitizer report, a hang or an
// exception other than the parsers' documented failures is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "adapters/processor/mt940/mt940_tag_parser.h"
#include "support/statement_parser_exercise.h"

namespace {

const std::filesystem::path& work_dir() {
    static const std::filesystem::path dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quorvel-fuzz-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        return std::filesystem::path(tmpl);
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        quorvel::mt940::parse(bytes);
    } catch (const quorvel::mt940::Mt940FormatError&) {
    }
    quorvel::testing::exercise_statement_parsers(bytes, work_dir());
    return 0;
}
