/*
 * Tests how LineReader splits a file descriptor's bytes into lines: line feeds end lines, a byte
 * order mark is dropped only at the very start, lines may straddle its internal buffer, and an
 * over-long line throws. InputBytes puts the bytes in a temporary file, and ReadAll drains a
 * reader over that file's descriptor while checking the running line count.
 */
#include "cli/CliError.h"
#include "cli/LineReader.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <string>
#include <vector>

namespace kolvane {
namespace {

// A temporary file holding the given bytes, open for reading.
class InputBytes {
public:
    explicit InputBytes(const std::string& bytes) {
        // The reader reads through the descriptor, not the stdio buffer, so the bytes are flushed
        // to the file and the shared offset is moved back to byte 0 before any reading.
        file_ = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), file_);
        std::fflush(file_);
        std::rewind(file_);
    }
    // Closing a file made by std::tmpfile also removes it.
    ~InputBytes() { std::fclose(file_); }
    int Fd() const { return fileno(file_); }

private:
    std::FILE* file_;
};

std::vector<std::string> ReadAll(const std::string& bytes) {
    InputBytes input(bytes);
    LineReader reader(input.Fd(), "test");
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.Next(line)) {
        lines.emplace_back(line);
        // LineNumber is 1-based and counts the lines handed out so far: after the first Next it is
        // 1.
        EXPECT_EQ(reader.LineNumber(), lines.size());
    }
    return lines;
}

TEST(LineReader, SplitsAtLineFeedsAndKeepsALastLineWithoutOne) {
    EXPECT_EQ(ReadAll("a\nb\n"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ReadAll("a\nb"), (std::vector<std::string>{"a", "b"}));
    // Only LF ends a line: CR stays in the text, and each LF with nothing before it gives an empty
    // line.
    EXPECT_EQ(ReadAll("\n\nc\r\n"), (std::vector<std::string>{"", "", "c\r"}));
    EXPECT_TRUE(ReadAll("").empty());
}

TEST(LineReader, DropsAByteOrderMarkAtTheVeryStartOnly) {
    EXPECT_EQ(ReadAll("\xEF\xBB\xBF"
                      "766A500\nb\n"),
              (std::vector<std::string>{"766A500", "b"}));
    // A file holding only the mark yields no line at all, while the mark followed by an LF yields
    // one empty line.
    EXPECT_EQ(ReadAll("\xEF\xBB\xBF"), std::vector<std::string>{});
    EXPECT_EQ(ReadAll("\xEF\xBB\xBF\n"), std::vector<std::string>{""});
    // A mark later on, or an incomplete one, is text like any other.
    EXPECT_EQ(ReadAll("a\n\xEF\xBB\xBF"
                      "b"),
              (std::vector<std::string>{"a",
                                        "\xEF\xBB\xBF"
                                        "b"}));
    EXPECT_EQ(ReadAll("\xEF\xBB"), std::vector<std::string>{"\xEF\xBB"});
}

TEST(LineReader, ReadsLinesAcrossTheEdgesOfItsBuffer) {
    // Lines of varied length so that many of them straddle a buffer refill.
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; i < 20000; ++i) {
        expected.push_back(std::string(static_cast<std::size_t>(i % 97), 'x') + std::to_string(i));
        bytes += expected.back() + "\n";
    }
    EXPECT_EQ(ReadAll(bytes), expected);
}

TEST(LineReader, TakesTheLongestLineAndRejectsALongerOne) {
    const std::string longest(LineReader::kLongestLine, 'x');
    EXPECT_EQ(ReadAll("a\n" + longest + "\nb"), (std::vector<std::string>{"a", longest, "b"}));
    try {
        ReadAll("a\n" + longest + "y\n");
        ADD_FAILURE() << "accepted an over-long line";
    } catch (const InputError& error) {
        EXPECT_NE(std::string(error.what()).find("'test' line 2 is longer than 65536 bytes"), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace kolvane
