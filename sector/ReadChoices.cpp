/*
 * Turns the user's file choices into reader options and into words for the status line, and finds
 * the one question a read still leaves. QuestionFor tries four cases in turn: an encoding the
 * reader guessed but the user has not chosen; a stop asking for a sheet; a workbook of several
 * sheets with none chosen; and a text table whose profile column could not be named, with no
 * separator chosen. The first case that holds is returned.
 */
#include "sector/ReadChoices.h"

#include "sector/TableFiles.h"
#include "sheet/ProblemText.h"

namespace kolvane {
namespace {

// The first problem that says the text is in another encoding.
QString EncodingProblem(const WorldFile& file) {
    // A stopped read's problem comes before any row's.
    if (file.stop && file.stop->hint == ProblemHint::ChooseEncoding) return ProblemText(*file.stop);
    for (const InputRow& row : file.rows) {
        const InputProblem* problem = row.Problem();
        if (problem != nullptr && problem->hint == ProblemHint::ChooseEncoding) return ProblemText(*problem);
    }
    return {};
}

QStringList Texts(const std::vector<std::string>& names) {
    QStringList texts;
    for (const std::string& name : names) texts << QString::fromStdString(name);
    return texts;
}

}  // namespace

ReadOptions ReadOptionsFor(const FileChoices& choices, const std::string& name) {
    ReadOptions options;
    options.name = name;
    options.worksheet = choices.worksheet.toStdString();
    options.encoding = choices.encoding;
    if (choices.delimiter) {
        options.delimiter = choices.delimiter;
        // A tab makes the file TSV and any other separator makes it CSV, so ';' gives CSV.
        options.format = *choices.delimiter == '\t' ? InputFormat::Tsv : InputFormat::Csv;
    }
    return options;
}

QString ChoicesText(const FileChoices& choices) {
    QStringList parts;
    if (!choices.worksheet.isEmpty()) parts << QStringLiteral("sheet '%1'").arg(choices.worksheet);
    if (choices.delimiter) parts << QStringLiteral("separator %1").arg(SeparatorText(*choices.delimiter).toLower());
    if (choices.encoding)
        parts << QStringLiteral("encoding %1").arg(QString::fromUtf8(EncodingTitle(*choices.encoding)));
    return parts.join(QStringLiteral(", "));
}

std::optional<ReadQuestion> QuestionFor(const WorldFile& file, const FileChoices& choices, const QString& fileName) {
    ReadQuestion question;
    question.fileName = fileName;
    question.choices = choices;
    // Once an encoding is chosen it is not asked again, even if rows still read badly.
    if (file.likelyEncoding && !choices.encoding) {
        question.kind = ReadQuestion::Kind::Encoding;
        question.likely = *file.likelyEncoding;
        question.why = EncodingProblem(file);
        return question;
    }
    // A sheet asked for that the workbook no longer has is asked again.
    if (file.stop && file.stop->hint == ProblemHint::ChooseWorksheet) {
        question.kind = ReadQuestion::Kind::Worksheet;
        question.sheets = Texts(file.stop->choices);
        question.why = ProblemText(*file.stop);
        return question;
    }
    if (file.worksheets.size() > 1 && choices.worksheet.isEmpty()) {
        question.kind = ReadQuestion::Kind::Worksheet;
        question.sheets = Texts(file.worksheets);
        if (file.stop) question.why = ProblemText(*file.stop);
        return question;
    }
    const bool textTable = file.format == InputFormat::Csv || file.format == InputFormat::Tsv;
    // Only CSV and TSV files have a separator to choose, so a workbook with this problem leaves no
    // question.
    if (file.stop && file.stop->hint == ProblemHint::NameProfileColumn && textTable && !choices.delimiter) {
        question.kind = ReadQuestion::Kind::Separator;
        question.why = ProblemText(*file.stop);
        return question;
    }
    // Nothing is left to ask, so the read can be shown as it is.
    return std::nullopt;
}

}  // namespace kolvane
