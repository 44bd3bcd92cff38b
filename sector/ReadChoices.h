#pragma once

#include "batch/TextEncoding.h"
#include "batch/WorldFile.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kolvane {

// What the user said about how a file is read, where the file itself does
// not say: the sheet of a workbook, a table's separator, a text's encoding.
struct FileChoices {
    QString worksheet;  // empty: the first, or the only one
    std::optional<char> delimiter;
    std::optional<TextEncoding> encoding;

    bool IsEmpty() const { return worksheet.isEmpty() && !delimiter && !encoding; }
    bool operator==(const FileChoices&) const = default;
};

// The reading options of the choices, as kolvane-cli's --worksheet,
// --delimiter and --encoding give them: a separator makes the file a table.
ReadOptions ReadOptionsFor(const FileChoices& choices, const std::string& name);

// The choices in words, for the status line: "sheet 'Trailing', separator
// semicolon (;), encoding Windows-1252"; empty for none.
QString ChoicesText(const FileChoices& choices);

// What the user is asked before a file read can be shown: which sheet of a
// workbook of several, which separator when a table's header did not tell,
// which encoding when a text is not UTF-8.
struct ReadQuestion {
    enum class Kind { Worksheet, Separator, Encoding };
    Kind kind = Kind::Worksheet;
    QString fileName;
    QStringList sheets;                        // a workbook's, for Worksheet
    TextEncoding likely = TextEncoding::Utf8;  // for Encoding
    QString why;                               // the reader's problem in words, if any
    FileChoices choices;                       // what the file was read with
};

// The question a file read with `choices` leaves, if any: only one about
// what the user has not said yet, the encoding first (it changes every
// cell), then the sheet, then the separator.
std::optional<ReadQuestion> QuestionFor(const WorldFile& file, const FileChoices& choices, const QString& fileName);

}  // namespace kolvane
