// A file of worlds read as every front end reads it, from its content: any
// bytes (a text in any encoding, a table, a workbook), with options from
// the first byte, give rows that are worlds or problems naming their place,
// and notes; or a stop with a message. Never a crash or memory without end.
#include "batch/InputFile.h"
#include "batch/WorldFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool holds, std::string_view what = {}) {
    if (holds) return;
    std::fprintf(stderr, "check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

bool OneLine(const std::string& text) {
    return !text.empty() && text.find('\n') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int fd = ::memfd_create("fuzz", MFD_CLOEXEC);
    if (fd < 0) return 0;
    const std::size_t written = static_cast<std::size_t>(::write(fd, data + 1, size - 1));
    Check(written == size - 1);
    ::lseek(fd, 0, SEEK_SET);
    constexpr std::optional<kolvane::TextEncoding> kEncodings[] = {
        std::nullopt, kolvane::TextEncoding::Utf8, kolvane::TextEncoding::Utf16LE, kolvane::TextEncoding::Windows1252};
    constexpr std::optional<kolvane::InputFormat> kFormats[] = {std::nullopt, kolvane::InputFormat::Csv,
                                                                kolvane::InputFormat::Tsv, kolvane::InputFormat::Lines};
    kolvane::ReadOptions options;
    options.encoding = kEncodings[data[0] & 3];
    options.format = kFormats[(data[0] >> 2) & 3];
    if (data[0] & 0x10) options.worksheet = "Trailing";
    try {
        kolvane::InputFile input("/proc/self/fd/" + std::to_string(fd));
        const kolvane::WorldFile file = kolvane::ReadWorldFile(input, options);
        std::uint64_t last = 0;
        for (const auto& row : file.rows) {
            Check(row.number > last, "rows in order");
            last = row.number;
            if (const auto* problem = row.Problem()) {
                Check(problem->number == row.number && OneLine(problem->reason), problem->reason);
            }
            for (const auto& note : row.notes) Check(OneLine(note.reason), note.reason);
        }
        for (const auto& note : file.notes) Check(OneLine(note.reason), note.reason);
        if (file.stop) Check(OneLine(file.stop->reason), file.stop->reason);
    } catch (const kolvane::InputError& error) {
        Check(OneLine(error.what()), error.what());
    }
    ::close(fd);
    return 0;
}
