#include "batch/WorldReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolvane {
namespace {

// A table read whole, kept for reading changed rows again.
WorldReader ReadTable(std::string_view bytes, std::vector<InputRow>& rows) {
    WorldReader reader(InputFormat::Csv, {}, "worlds.csv");
    reader.Feed(bytes);
    reader.Finish();
    rows = reader.TakeRows();
    return reader;
}

TEST(WorldReaderColumns, NamesTheColumnOfEachRoleTheHeaderHas) {
    std::vector<InputRow> rows;
    const WorldReader table = ReadTable("Hex,World,Remarks,UWP X,Profile,Codes\n0101,Regina,x,,766A500,Ag\n", rows);
    EXPECT_EQ(table.ColumnOf(ColumnRole::Name), 1u);
    EXPECT_EQ(table.ColumnOf(ColumnRole::Profile), 4u);
    EXPECT_EQ(table.ColumnOf(ColumnRole::Codes), 5u);
    EXPECT_EQ(table.ColumnOf(ColumnRole::Starports), std::nullopt);

    const WorldReader lines(InputFormat::Lines, {}, "worlds.txt");
    EXPECT_EQ(lines.ColumnOf(ColumnRole::Profile), std::nullopt);
}

// A changed row reads as the same row of the file would have read.
TEST(WorldReaderCells, ReadsAChangedRowAsTheTableReadsItsRows) {
    std::vector<InputRow> rows;
    const WorldReader table = ReadTable(
        "Hex,Name,Profile,Codes,Starport\n"
        "0101,Regina,766A500,Ag,A\n"
        "0102,Efate,76XA500,,B\n",
        rows);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_NE(rows[1].Problem(), nullptr);

    struct Case {
        std::vector<std::string> cells;
        bool good;
        std::string profileOrColumn;  // the world's profile, or the column at fault
    };
    const Case cases[] = {
        {{"0102", "Efate", "766A500", "", "B"}, true, "766A500"},        // the bad profile put right
        {{"0101", "Regina", "8A7C934", "Ag,Ri", "A"}, true, "8A7C934"},  // another world
        {{"0101", "Regina", "766A500", "Xx", "A"}, false, "Codes"},      // a code no world has
        {{"0101", "Regina", "766A500", "Ag", "Z"}, false, "Starport"},   // a class no starport has
    };
    for (const Case& c : cases) {
        const auto row = table.ReadCells(7, c.cells);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->number, 7u);
        if (c.good) {
            ASSERT_NE(row->World(), nullptr) << c.cells[2];
            EXPECT_EQ(ProfileText(row->World()->world.profile), c.profileOrColumn);
            EXPECT_EQ(row->World()->cells, c.cells);  // carried as given
            EXPECT_EQ(row->World()->name, c.cells[1]);
        } else {
            ASSERT_NE(row->Problem(), nullptr) << c.cells[3];
            EXPECT_EQ(row->Problem()->column, c.profileOrColumn);
            EXPECT_EQ(row->Problem()->place, InputProblem::Place::Row);
            EXPECT_EQ(row->Problem()->cells, c.cells);
            EXPECT_EQ(row->Problem()->worldName, "Regina");
        }
    }
    // A row emptied of everything holds no world, as in the file.
    EXPECT_FALSE(table.ReadCells(3, {"", "", "", "", ""}).has_value());
}

}  // namespace
}  // namespace kolvane
