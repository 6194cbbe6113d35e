#include <gtest/gtest.h>

#include "adapters/processor/csv/csv_reader.h"

namespace quorvel {
namespace {

using Records = std::vector<std::vector<std::string>>;

Records read_whole(std::string_view text) {
    CsvReader reader(text, ';');
    Records records;
    std::vector<std::string> fields;
    while (reader.next(fields)) records.push_back(fields);
    return records;
}

// Reads the text as a file reader does: a window that grows by `step` bytes whenever the
// reader asks for more, starting again where the unread text begins.
Records read_in_pieces(std::string_view text, std::size_t step) {
    std::size_t start = 0;
    std::size_t end = std::min(step, text.size());
    CsvReader reader(text.substr(0, end), ';');
    reader.more(text.substr(0, end), 0, end == text.size());
    Records records;
    std::vector<std::string_view> fields;
    while (true) {
        const auto status = reader.read(fields);
        if (status == CsvReader::Status::End) return records;
        if (status == CsvReader::Status::Record) {
            records.emplace_back(fields.begin(), fields.end());
            continue;
        }
        start += reader.unread();
        end = std::min(end + step, text.size());
        reader.more(text.substr(start, end - start), start, end == text.size());
    }
}

// Pieces may end anywhere: inside a doubled quote, between CR and LF, in a run of blanks.
TEST(CsvReaderPieces, ReadsWhatTheWholeTextReads) {
    const std::string texts[] = {
        "a;b;c\r\n1;\"x;\"\"y\"\"\r\nz\";3\r\n\r\n  \r\n\"\"\"12\";\"ab\"cd;e\r4;5\rlast;\"\"",
        "h\n\"one\rtwo\";\"\"\n\"q\"\"\";plain \"text\";\xC8\x98\n \t \n",
        "x;y\r\n\"a\r\n\r\nb\";\"\"\"\"\r\n",
    };
    for (const auto& text : texts) {
        const Records whole = read_whole(text);
        for (std::size_t step = 1; step <= text.size(); ++step) {
            EXPECT_EQ(read_in_pieces(text, step), whole) << "step " << step << " of " << ::testing::PrintToString(text);
        }
    }
}

TEST(CsvReaderPieces, AnOpenQuoteFailsWithItsOffsetInTheWholeText) {
    const std::string text = "a;b\n1;2\n\"never closed;x\n1;2\n";
    for (std::size_t step = 1; step <= text.size(); ++step) {
        try {
            read_in_pieces(text, step);
            FAIL() << "expected CsvFormatError at step " << step;
        } catch (const CsvFormatError& e) {
            EXPECT_STREQ(e.what(), "unexpected end of data: quoted field opened at byte 8 is never closed");
        }
    }
}

}  // namespace
}  // namespace quorvel
