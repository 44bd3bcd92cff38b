#include "batch/InputProblem.h"
#include "batch/TableSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolvane {
namespace {

// Each row as "NUMBER:cell|cell|…", the table fed in pieces of `piece` bytes.
std::vector<std::string> Split(const std::string& bytes, char delimiter, bool quoted, std::size_t piece) {
    TableSplitter splitter(delimiter, quoted);
    std::vector<std::string> rows;
    const auto take = [&] {
        for (const auto& row : splitter.TakeRows()) {
            std::string text = std::to_string(row.number) + ":";
            for (std::size_t i = 0; i < row.cells.size(); ++i) text += (i > 0 ? "|" : "") + row.cells[i];
            rows.push_back(text);
        }
    };
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        splitter.Feed(std::string_view(bytes).substr(at, piece));
        take();
    }
    splitter.Finish();
    take();
    return rows;
}

struct Case {
    const char* bytes;
    std::vector<std::string> rows;
};

TEST(TableSplitter, SplitsCsvAsRfc4180WithEveryRowNumbered) {
    const std::vector<Case> cases = {
        {"a,b\r\nc,d\r\n", {"1:a|b", "2:c|d"}},
        {"a,b\nc,d", {"1:a|b", "2:c|d"}},
        {"\r\n\na,\n,\n", {"3:a|", "4:|"}},                            // blank rows count
        {"\"x,y\",\"say \"\"hi\"\"\",\"\"\n", {"1:x,y|say \"hi\"|"}},  // quoting
        {"\"two\r\nlines\",b\r\nc\r\n", {"1:two\r\nlines|b", "2:c"}},  // a break inside quotes
        {"a\rb\n\rc", {"1:a", "2:b", "4:c"}},                          // a lone CR ends a row
        {" padded ,  \n", {"1: padded |  "}},                          // nothing trimmed
        {"\"\",\"a\"\r\n\"b\"", {"1:|a", "2:b"}},                      // quoted: empty, last in the table
        {"\"a\"\"\",\"\"\"\"\n", {"1:a\"|\""}},                        // a doubled quote just before the close
    };
    for (const auto& [bytes, rows] : cases) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{1000}}) {
            EXPECT_EQ(Split(bytes, ',', true, piece), rows) << bytes << " in pieces of " << piece;
        }
    }
    EXPECT_EQ(Split("a;\"b;c\";d\n", ';', true, 3), (std::vector<std::string>{"1:a|b;c|d"}));
}

TEST(TableSplitter, SplitsTsvWithoutQuoting) {
    const std::vector<Case> cases = {
        {"a\t\"b\tc\r\n\"d\"\te\n", {"1:a|\"b|c", "2:\"d\"|e"}},
        {"a\rb\tc\r\n\r\n\nd\t", {"1:a\rb|c", "2:", "4:d|"}},
    };
    for (const auto& [bytes, rows] : cases) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{1000}}) {
            EXPECT_EQ(Split(bytes, '\t', false, piece), rows) << bytes;
        }
    }
}

// A TSV cell that starts with a quote is quoted, as spreadsheets write one
// that holds a tab or a line break; a quote elsewhere is a character; a cell
// that starts with a quote but is no quoted cell is taken as written.
TEST(TableSplitter, ReadsQuotedTsvCellsAsSpreadsheetsWriteThem) {
    const std::vector<Case> cases = {
        {"a\t\"b\tc\"\td\n", {"1:a|b\tc|d"}},
        {"\"two\nlines\"\tx\r\n\"say \"\"hi\"\"\"\r\n", {"1:two\nlines|x", "2:say \"hi\""}},
        {"\"\"\t5\" guns\tend\"\n", {"1:|5\" guns|end\""}},
        {"\"Capital\" of the sector\tx\n", {"1:\"Capital\" of the sector|x"}},
        {"\"unclosed\tx\ny\tz\n", {"1:\"unclosed|x", "2:y|z"}},
        {"\"a\"\r\n\"b\"", {"1:a", "2:b"}},
        // A quote alone is a ditto mark, not the start of a cell that runs to the next quote.
        {"x\t\"\ty\r\n\"\tz\t\"\n\"", {"1:x|\"|y", "2:\"|z|\"", "3:\""}},
    };
    for (const auto& [bytes, rows] : cases) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{1000}}) {
            EXPECT_EQ(Split(bytes, '\t', false, piece), rows) << bytes << " in pieces of " << piece;
        }
    }
}

TEST(TableSplitter, NamesTheRowWhoseQuotingIsBroken) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\n\nb\"c\n", "row 3: a stray quote inside a cell"},
        {"a\n\"b\"c\n", "row 2: text after the closing quote of a quoted cell"},
        {"a\n\"b\nc\n", "row 2: a quoted cell is never closed"},
    };
    for (const auto& [bytes, message] : cases) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{1000}}) {
            try {
                Split(bytes, ',', true, piece);
                ADD_FAILURE() << "accepted " << bytes;
            } catch (const InputError& error) {
                const std::string got = "row " + std::to_string(error.Problem().number) + ": " + error.what();
                EXPECT_EQ(got.rfind(message, 0), 0u) << got << " in pieces of " << piece;
            }
        }
    }
}

}  // namespace
}  // namespace kolvane
