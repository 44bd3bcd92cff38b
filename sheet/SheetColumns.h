#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <vector>

namespace kolvane {

// One column of the sheet's table of worlds.
struct SheetColumn {
    enum class Kind {
        Source,  // one of the table's own columns, by its place in the header
        Member,  // a world's name, profile, trade codes or starports (kWorldMembers), for a file of lines
        Dice,    // the dice drawn, on the referee's sheet only
        Field,   // a figure of the economy, by its place in kRecordFields
    };
    Kind kind = Kind::Source;
    std::size_t index = 0;

    friend bool operator==(const SheetColumn&, const SheetColumn&) = default;
};

// The columns the table shows unless told otherwise: the table's own columns
// in its order (a file of lines: the world's name, profile, trade codes and
// starports), then the four digits of the economic extensions, the final
// gross world product and the government budget.
std::vector<SheetColumn> DefaultSheetColumns(const std::vector<QString>& sourceColumns);

// The columns called by names, in the order given, as a user names them
// (kolvane --sheet --columns): a header of the table, "dice", or a figure's
// key or name ("finalGrossWorldProduct", "FinalGrossWorldProduct"), all
// without regard to case; for a file of lines, also "name", "profile",
// "tradeCodes" and "starports". Throws InputError naming the first name
// that is none of these.
std::vector<SheetColumn> SheetColumnsNamed(const std::vector<std::string>& names,
                                           const std::vector<QString>& sourceColumns);

}  // namespace kolvane
