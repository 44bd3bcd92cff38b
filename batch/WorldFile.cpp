#include "batch/WorldFile.h"

#include "batch/DescriptorReader.h"
#include "batch/FileRows.h"
#include "generator/MessageText.h"
#include "workbook/WorkbookError.h"
#include "workbook/WorkbookReader.h"

#include <algorithm>
#include <unordered_map>

namespace kolvane {
namespace {

constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

std::vector<std::string> MemberKeys() {
    std::vector<std::string> keys;
    keys.reserve(kWorldMembers.size());
    for (const auto& member : kWorldMembers) keys.emplace_back(member.key);
    return keys;
}

// What a workbook that cannot be read is, in a message that names it.
InputProblem WorkbookProblem(const WorkbookError& error, const std::string& name) {
    InputProblem problem;
    switch (error.Fault()) {
        case WorkbookFault::Broken:
            problem.reason = name + " is a damaged workbook: " + error.what();
            break;
        case WorkbookFault::TooLarge:
        case WorkbookFault::NotText:
            problem.reason = name + " cannot be read: " + error.what();
            break;
        case WorkbookFault::Unsupported:
            problem.reason = name + ": " + error.what();
            break;
        case WorkbookFault::NoSuchSheet: {
            problem.reason = name + ": " + error.what() + "; its sheets are";
            for (std::size_t i = 0; i < error.Sheets().size(); ++i) {
                problem.reason += (i == 0 ? " " : ", ") + Quoted(error.Sheets()[i]);
            }
            problem.hint = ProblemHint::ChooseWorksheet;
            problem.choices = error.Sheets();
            break;
        }
    }
    return problem;
}

// A workbook's whole file, read into memory (an archive is read by its
// directory at its end), then its sheet row by row.
void ReadWorkbook(std::string_view first, DescriptorReader& bytes, const ReadOptions& options, const std::string& name,
                  WorldFile& file, WorldReader& reader, const Progress& progress) {
    const WorkbookLimits limits;
    std::string whole(first);
    for (std::string_view block = bytes.Next(); !block.empty(); block = bytes.Next()) {
        if (whole.size() + block.size() > limits.fileBytes) {
            throw InputError(name + " is a workbook of more than " + std::to_string(limits.fileBytes >> 20) +
                             " MiB, more than a table of worlds needs");
        }
        whole.append(block);
    }
    try {
        const WorkbookSheets sheets = ReadWorkbookSheet(
            whole, options.worksheet,
            [&](std::uint64_t number, std::vector<std::string>& cells) {
                reader.AddRow(number, std::move(cells));
                reader.TakeRowsInto(file.rows);
            },
            [&](std::uint64_t done, std::uint64_t total) { ReportOrStop(progress, std::min(done, total), total); },
            limits);
        file.format = sheets.kind == WorkbookKind::Xlsx ? InputFormat::Xlsx : InputFormat::Ods;
        file.worksheets = sheets.names;
        file.worksheet = sheets.read;
    } catch (const WorkbookError& error) {
        throw InputError(WorkbookProblem(error, name));
    }
    reader.Finish();
    reader.TakeRowsInto(file.rows);
}

// Whether a text's first line is a header that, split at tabs, names a
// profile column: Excel's "Unicode Text" and its kin, whatever the name.
bool StartsWithTabbedHeader(std::string_view text, const ColumnNames& columns) {
    const std::string_view line = text.substr(0, text.find('\n'));
    if (line.find('\t') == std::string_view::npos) return false;
    WorldTableReader probe('\t', columns, {});
    probe.Feed(line);
    probe.Feed("\n");
    try {
        probe.TakeRows();
    } catch (const InputError&) {
        return false;
    }
    return probe.HasHeader();
}

// The encoding of a text file: its byte-order mark's, else the one given,
// else UTF-8. Takes a UTF-16 mark off the first block.
TextEncoding EncodingOf(std::string_view& first, bool utf8Mark, const ReadOptions& options) {
    if (utf8Mark) return TextEncoding::Utf8;
    if (first.starts_with(kUtf16LittleMark)) {
        first.remove_prefix(kUtf16LittleMark.size());
        return TextEncoding::Utf16LE;
    }
    if (first.starts_with(kUtf16BigMark)) {
        first.remove_prefix(kUtf16BigMark.size());
        return TextEncoding::Utf16BE;
    }
    const TextEncoding given = options.encoding.value_or(TextEncoding::Utf8);
    if (given == TextEncoding::Utf16LE) {
        // UTF-16 without a mark: the zeros of its Latin letters tell the byte order.
        Utf8Check check;
        check.Add(first);
        if (check.LikelyEncoding() == TextEncoding::Utf16BE) return TextEncoding::Utf16BE;
    }
    return given;
}

// Reads a text file's lines or rows, decoded to UTF-8.
void ReadText(std::string_view first, DescriptorReader& bytes, const ReadOptions& options, const std::string& name,
              WorldFile& file, std::shared_ptr<WorldReader>& reader, const Progress& progress) {
    file.byteOrderMark = bytes.SawByteOrderMark();
    file.encoding = EncodingOf(first, file.byteOrderMark, options);
    std::optional<TextDecoder> decoder;
    if (file.encoding != TextEncoding::Utf8) decoder.emplace(file.encoding);
    Utf8Check check;
    std::string firstText = decoder ? std::string(decoder->Decode(first)) : std::string(first);
    if (!decoder) check.Add(firstText);

    InputFormat format = options.format.value_or(InputFormatOfPath(file.path));
    if (format == InputFormat::Ods || format == InputFormat::Xlsx) {
        throw InputError(name +
                         " is named as a workbook, but it holds text, not a workbook; give it the name its "
                         "content has (.csv, .tsv or .txt)");
    }
    if (!options.format && !options.delimiter && format == InputFormat::Lines &&
        StartsWithTabbedHeader(firstText, options.columns)) {
        format = InputFormat::Tsv;
    }
    file.format = format;
    reader = std::make_shared<WorldReader>(format, options.columns, name, options.delimiter);

    const std::uint64_t size = bytes.FileSize().value_or(0);
    std::uint64_t read = first.size();
    bool firstGiven = false;
    bool finished = false;
    std::string decoded;
    const NextBlock next = [&]() -> std::string_view {
        if (!firstGiven) {
            firstGiven = true;
            if (!firstText.empty()) return firstText;
        }
        while (!finished) {
            // A pipe's size is not known: its bar stays at the start until it ends.
            ReportOrStop(progress, size == 0 ? 0 : std::min(read, size), size == 0 ? 1 : size);
            const std::string_view block = bytes.Next();
            read += block.size();
            if (block.empty()) {
                finished = true;
                if (decoder) decoded = decoder->Finish();
                return decoded;  // empty, or the end of a character cut off
            }
            if (!decoder) {
                check.Add(block);
                return block;
            }
            decoded = decoder->Decode(block);
            if (!decoded.empty()) return decoded;
        }
        return {};
    };
    try {
        ReadAllRows(*reader, next, size, file.rows);
    } catch (...) {
        if (!check.Valid()) file.likelyEncoding = check.LikelyEncoding();
        throw;
    }
    if (!check.Valid() || check.LikelyEncoding()) file.likelyEncoding = check.LikelyEncoding();
}

// A name given to two worlds: a note on the later row, naming the earlier.
void NoteSameNames(WorldFile& file) {
    std::unordered_map<std::string_view, std::uint64_t> firstRow;
    const std::string column = file.IsTable() ? std::string() : std::string("name");
    const auto nameColumn =
        file.reader && file.reader->IsTable() ? file.reader->ColumnOf(ColumnRole::Name) : std::optional<std::size_t>();
    const char* unit = file.IsTable() ? "row " : "line ";
    for (InputRow& row : file.rows) {
        const InputWorld* world = row.World();
        if (!world || world->name.empty()) continue;
        const auto [at, inserted] = firstRow.emplace(world->name, row.number);
        if (inserted) continue;
        row.notes.push_back(InputProblem{
            .place = file.IsTable() ? InputProblem::Place::Row : InputProblem::Place::Line,
            .number = row.number,
            .column = nameColumn ? file.header[*nameColumn] : column,
            .value = world->name,
            .worldName = world->name,
            .reason = unit + std::to_string(at->second) +
                      " holds a world of the same name: both roll the same dice from a seed; give them names of "
                      "their own to tell them apart"});
    }
}

// A file that is not UTF-8 text: its problems say what it likely is and
// how to read it so. A name that is no UTF-8 comes of it; text read as
// UTF-8 that is UTF-16 makes every problem there is.
void NameTheEncoding(WorldFile& file) {
    if (!file.likelyEncoding) return;
    const TextEncoding likely = *file.likelyEncoding;
    const bool wide = likely != TextEncoding::Windows1252;
    const std::string looks = "; the file is not UTF-8 text: it looks like " + std::string(EncodingTitle(likely)) +
                              (wide ? " without a byte-order mark" : ", as Excel on Windows saves CSV");
    const auto name = [&](InputProblem& problem) {
        if (problem.hint != ProblemHint::ChooseEncoding && !wide) return;
        problem.reason += looks;
        problem.hint = ProblemHint::ChooseEncoding;
        problem.choices = {std::string(EncodingKey(likely))};
    };
    for (InputRow& row : file.rows) {
        if (InputProblem* problem = std::get_if<InputProblem>(&row.content)) name(*problem);
    }
    if (file.stop && wide) name(*file.stop);
}

}  // namespace

std::size_t WorldFile::WorldCount() const {
    return static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [](const InputRow& row) { return row.World() != nullptr; }));
}

WorldFile ReadWorldFile(InputFile& input, const ReadOptions& options, const Progress& progress) {
    WorldFile file;
    file.path = input.Path();
    const std::string& name = options.name.empty() ? input.Name() : options.name;
    std::shared_ptr<WorldReader> reader;
    try {
        DescriptorReader bytes(input.Fd(), input.Name());
        // While a pipe's bytes are awaited the bar stays where it was, and a
        // Cancel is heard; a pipe's share, its size unknown, is nothing until its end.
        bytes.SetStillWanted([&] { return !progress || progress(0, 1); });
        const std::string_view first = bytes.Next();
        if (const SpreadsheetBytes kind = SniffSpreadsheet(first); kind != SpreadsheetBytes::None) {
            const bool ods = kind == SpreadsheetBytes::FlatXml || InputFormatOfPath(file.path) == InputFormat::Ods;
            file.format = ods ? InputFormat::Ods : InputFormat::Xlsx;
            reader = std::make_shared<WorldReader>(file.format, options.columns, name);
            ReadWorkbook(first, bytes, options, name, file, *reader, progress);
        } else {
            ReadText(first, bytes, options, name, file, reader, progress);
        }
    } catch (const InputError& error) {
        file.stop = error.Problem();
        // The rows read before the stop still have their say.
        try {
            if (reader) reader->TakeRowsInto(file.rows);
        } catch (const InputError&) {
        }
    }
    if (!reader) reader = std::make_shared<WorldReader>(file.format, options.columns, name, options.delimiter);
    file.header = reader->Header();
    file.columns = reader->IsTable() ? file.header : MemberKeys();
    file.delimiter = reader->Delimiter();
    file.notes = reader->TakeNotes();
    file.reader = std::move(reader);
    NoteSameNames(file);
    NameTheEncoding(file);
    return file;
}

WorldFile ReadWholeWorldFile(const std::string& path, const ReadOptions& options, const Progress& progress) {
    InputFile input(path);
    WorldFile file = ReadWorldFile(input, options, progress);
    if (file.stop) throw InputError(*file.stop);
    return file;
}

}  // namespace kolvane
