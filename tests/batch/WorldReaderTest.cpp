/*
 * Tests two readers. DescriptorReader hands out a descriptor's bytes block by block, with a
 * leading UTF-8 mark removed. WorldReader turns bytes fed in arbitrary pieces into the numbered
 * rows of a line file. InputBytes and a pipe provide the descriptors. ReadLines feeds pieces and
 * takes rows after each Feed and again after Finish, so lines and marks are checked where they
 * straddle pieces. InputFormatOfPath is checked on file names alone.
 */
#include "batch/DescriptorReader.h"
#include "batch/WorldReader.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace kolvane {
namespace {

// A temporary file holding the given bytes, open for reading.
class InputBytes {
public:
    // The write goes through stdio's buffer, while the reader uses the raw descriptor. So fflush
    // must push the bytes to the file, and rewind must move the shared offset back to the start,
    // before any read.
    explicit InputBytes(const std::string& bytes) {
        file_ = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), file_);
        std::fflush(file_);
        std::rewind(file_);
    }
    ~InputBytes() { std::fclose(file_); }
    // Copying is removed so that only one object ever closes the file.
    InputBytes(const InputBytes&) = delete;
    InputBytes& operator=(const InputBytes&) = delete;
    int Fd() const { return fileno(file_); }

private:
    std::FILE* file_;
};

std::string ReadThrough(DescriptorReader& reader) {
    std::string bytes;
    // An empty block from Next marks the end, so the loop stops there.
    for (std::string_view block = reader.Next(); !block.empty(); block = reader.Next()) bytes += block;
    return bytes;
}

std::string ReadFile(const std::string& bytes) {
    InputBytes input(bytes);
    DescriptorReader reader(input.Fd(), "test");
    return ReadThrough(reader);
}

TEST(DescriptorReader, DropsAByteOrderMarkAtTheVeryStartOnly) {
    const std::string mark = "\xEF\xBB\xBF";
    EXPECT_EQ(ReadFile(mark + "766A500\nb\n"), "766A500\nb\n");
    // A file that holds only the mark reads as empty.
    EXPECT_EQ(ReadFile(mark), "");
    EXPECT_EQ(ReadFile(mark + "\n"), "\n");
    // A mark later on, or an incomplete one, is text like any other.
    EXPECT_EQ(ReadFile("a\n" + mark + "b"), "a\n" + mark + "b");
    EXPECT_EQ(ReadFile("\xEF\xBB"), "\xEF\xBB");
    // A body longer than three blocks checks that only the first block loses the mark and that
    // later blocks pass whole.
    const std::string big(3 * DescriptorReader::kBlockSize + 17, 'x');
    EXPECT_EQ(ReadFile(mark + big), big);
}

// ReadThrough stops at the first empty block. A reader that gave an empty block after dropping a
// mark that arrived alone would therefore lose the line that follows.
TEST(DescriptorReader, TakesAMarkThatArrivesAloneInAPipe) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::thread writer([&] {
        // The mark alone, then after a pause the rest: two reads on the other end.
        [[maybe_unused]] auto written = ::write(ends[1], "\xEF\xBB\xBF", 3);
        // The pause makes it likely that the mark arrives as a read of its own, before the rest is
        // written.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        written = ::write(ends[1], "766A500\n", 8);
        ::close(ends[1]);
    });
    DescriptorReader reader(ends[0], "standard input");
    EXPECT_EQ(ReadThrough(reader), "766A500\n");
    writer.join();
    ::close(ends[0]);
}

// The rows a line file gives, fed in pieces of the given size so that lines
// straddle the pieces: each as "LINE PROFILE", or as "LINE: reason".
std::vector<std::string> ReadLines(const std::string& bytes, std::size_t piece = 5) {
    // The default piece of 5 bytes cuts most lines. Rows are taken after each Feed and again after
    // Finish, which releases a last line that has no line break.
    WorldReader reader(InputFormat::Lines, {}, "worlds.txt");
    std::vector<std::string> rows;
    const auto take = [&] {
        for (const InputRow& row : reader.TakeRows()) {
            if (const InputWorld* world = row.World()) {
                rows.push_back(std::to_string(row.number) + " " + ProfileText(world->world.profile));
            } else {
                rows.push_back(std::to_string(row.number) + ": " + row.Problem()->reason);
            }
        }
    };
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        reader.Feed(std::string_view(bytes).substr(at, piece));
        take();
    }
    reader.Finish();
    take();
    return rows;
}

TEST(WorldReader, NumbersLinesAsAnEditorDoesAndKeepsALastLineWithoutABreak) {
    EXPECT_EQ(ReadLines("766A500\n\n# comment\r\n8A7C934"), (std::vector<std::string>{"1 766A500", "4 8A7C934"}));
    const auto rows = ReadLines("766A500\r\n766A50\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "1 766A500");
    // rfind with position 0 tests that the entry starts with the expected text.
    EXPECT_EQ(rows[1].rfind("2: profile '766A50' has 6 characters", 0), 0u) << rows[1];
    EXPECT_TRUE(ReadLines("").empty());
}

TEST(WorldReader, ReadsLinesAcrossThePiecesTheyArriveIn) {
    std::string bytes;
    std::vector<std::string> expected;
    // Names grow from 0 to 96 x's, so line lengths vary and line breaks fall at many places within
    // the 4093-byte pieces. A piece of 1 feeds one byte at a time.
    for (int i = 0; i < 3000; ++i) {
        const std::string name = std::string(static_cast<std::size_t>(i % 97), 'x') + std::to_string(i);
        bytes += name + ": 766A500\n";
        expected.push_back(std::to_string(i + 1) + " 766A500");
    }
    EXPECT_EQ(ReadLines(bytes, 4093), expected);
    EXPECT_EQ(ReadLines(bytes, 1).size(), expected.size());
}

TEST(WorldReader, TakesTheLongestLineAndRefusesALongerOneAlone) {
    // Exactly kLongestLine bytes long, a profile padded with blanks, and still read as a world.
    const std::string longest = "766A500" + std::string(WorldReader::kLongestLine - 7, ' ');
    EXPECT_EQ(ReadLines("766A500\n" + longest + "\n8A7C934", 1000).size(), 3u);
    // A longer line is a problem of its own line; the lines after it are read.
    for (const std::size_t piece : {std::size_t{1000}, std::size_t{200000}}) {
        // Each too-long line becomes a problem row of its own, numbered by its line. The last one,
        // which has no break, is refused at Finish. The line between them is read normally, with a
        // small piece size and a large one alike.
        const auto rows = ReadLines("766A500\n" + longest + "y\n8A7C934\n" + longest + "yy", piece);
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[1], "2: the line is longer than 65536 bytes, which no world needs");
        EXPECT_EQ(rows[2], "3 8A7C934");
        EXPECT_EQ(rows[3], "4: the line is longer than 65536 bytes, which no world needs");
    }
}

TEST(InputFormatOfPath, TablesByTheirFileNames) {
    // The format comes from the extension of the last path component, with case ignored. .tab
    // counts as TSV. Anything else is a line file, including '-' and a file inside a folder named
    // like .csv.
    EXPECT_EQ(InputFormatOfPath("subsector.csv"), InputFormat::Csv);
    EXPECT_EQ(InputFormatOfPath("SUBSECTOR.CSV"), InputFormat::Csv);
    EXPECT_EQ(InputFormatOfPath("maps/spinward.tsv"), InputFormat::Tsv);
    EXPECT_EQ(InputFormatOfPath("spinward.tab"), InputFormat::Tsv);
    EXPECT_EQ(InputFormatOfPath("worlds.txt"), InputFormat::Lines);
    EXPECT_EQ(InputFormatOfPath("worlds.csv.d/list"), InputFormat::Lines);
    EXPECT_EQ(InputFormatOfPath("-"), InputFormat::Lines);
}

}  // namespace
}  // namespace kolvane
