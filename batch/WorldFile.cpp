#include "batch/WorldFile.h"

#include "batch/DescriptorReader.h"
#include "batch/FileRows.h"

#include <algorithm>

namespace kolvane {
namespace {

std::vector<std::string> MemberKeys() {
    std::vector<std::string> keys;
    keys.reserve(kWorldMembers.size());
    for (const auto& member : kWorldMembers) keys.emplace_back(member.key);
    return keys;
}

}  // namespace

std::size_t WorldFile::WorldCount() const {
    return static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [](const InputRow& row) { return row.World() != nullptr; }));
}

WorldFile ReadWorldFile(InputFile& input, const ReadOptions& options, const Progress& progress) {
    WorldFile file;
    file.path = input.Path();
    file.format = options.format.value_or(InputFormatOfPath(file.path));
    const std::string& name = options.name.empty() ? input.Name() : options.name;
    auto reader = std::make_shared<WorldReader>(file.format, options.columns, name, options.delimiter);
    try {
        DescriptorReader bytes(input.Fd(), input.Name());
        // While a pipe's bytes are awaited, the bar stays where it was; the
        // share of a pipe, whose size is not known, is nothing until its end.
        std::uint64_t done = 0;
        std::uint64_t total = 1;
        bytes.SetStillWanted([&] { return !progress || progress(done, total); });
        ReadAllRows(*reader, bytes, file.rows, [&](std::uint64_t read, std::uint64_t size) {
            done = std::min(read, size);
            total = size == 0 ? 1 : size;
            ReportOrStop(progress, done, total);
        });
    } catch (const InputError& error) {
        file.stop = error.Problem();
        // The rows read before the stop still have their say.
        try {
            reader->TakeRowsInto(file.rows);
        } catch (const InputError&) {
        }
    }
    file.header = reader->Header();
    file.columns = reader->IsTable() ? file.header : MemberKeys();
    file.delimiter = reader->Delimiter();
    file.reader = std::move(reader);
    return file;
}

WorldFile ReadWholeWorldFile(const std::string& path, const ReadOptions& options, const Progress& progress) {
    InputFile input(path);
    WorldFile file = ReadWorldFile(input, options, progress);
    if (file.stop) throw InputError(*file.stop);
    return file;
}

}  // namespace kolvane
