/*
 * Opens a workbook's zip bytes read-only through a libzip buffer source without copying them, and
 * lets callers check for, size and unpack entries by name. Each Entry reads blocks through
 * zip_fread and counts every byte it unpacks against a limit, throwing TooLarge once the count
 * goes over. ReadWhole gathers one Entry's blocks into a string. Password errors from libzip
 * become Unsupported and other failures become Broken.
 */
#include "workbook/ZipArchive.h"

#include "workbook/WorkbookError.h"

#include <zip.h>

namespace kolvane {
namespace {

[[noreturn]] void Broken(const std::string& what) {
    throw WorkbookError(WorkbookFault::Broken, what);
}

// The value is rounded down to whole MiB: 104857600 gives "100 MiB", 1572864 gives "1 MiB", and
// 500 gives "500 bytes".
std::string DescribeLimit(std::uint64_t limit) {
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    return limit >= kMiB ? std::to_string(limit / kMiB) + " MiB" : std::to_string(limit) + " bytes";
}

}  // namespace

ZipArchive::ZipArchive(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // A freep of 0 leaves the bytes owned by the caller, which is why they must outlive the
    // archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source) archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive_) {
        // zip_open_from_source does not take the source when it fails, so it is freed here.
        if (source) zip_source_free(source);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        Broken("it is not a whole zip archive (" + reason + ")");
    }
    zip_error_fini(&error);
}

ZipArchive::~ZipArchive() {
    // zip_discard closes the archive without writing anything back.
    if (archive_) zip_discard(archive_);
}

bool ZipArchive::Has(const std::string& name) const {
    return zip_name_locate(archive_, name.c_str(), 0) >= 0;
}

std::uint64_t ZipArchive::StatedSize(const std::string& name) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // A missing entry, an entry without a stated size and an empty entry all give 0.
    if (zip_stat(archive_, name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return 0;
    return stat.size;
}

std::unique_ptr<ZipArchive::Entry> ZipArchive::Open(const std::string& name, std::uint64_t limit) const {
    if (!Has(name)) Broken("it has no part " + name);
    zip_file_t* file = zip_fopen(archive_, name.c_str(), 0);
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(archive_));
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD) {
            throw WorkbookError(WorkbookFault::Unsupported,
                                "it is protected by a password, which is not read; save a copy without the password");
        }
        Broken("its part " + name + " cannot be unpacked (" + zip_strerror(archive_) + ")");
    }
    return std::unique_ptr<Entry>(new Entry(file, name, limit));
}

std::string ZipArchive::ReadWhole(const std::string& name, std::uint64_t limit) const {
    auto entry = Open(name, limit);
    std::string whole;
    char block[1 << 16];
    // Read returns 0 at the end of the entry and throws once the limit is passed. The overflowing
    // block is never appended, so the string stays within the limit.
    for (std::size_t got = entry->Read(block, sizeof block); got > 0; got = entry->Read(block, sizeof block)) {
        whole.append(block, got);
    }
    return whole;
}

ZipArchive::Entry::Entry(zip_file* file, std::string name, std::uint64_t limit)
    : file_(file), name_(std::move(name)), limit_(limit) {}

ZipArchive::Entry::~Entry() {
    zip_fclose(file_);
}

std::size_t ZipArchive::Entry::Read(char* into, std::size_t room) {
    const zip_int64_t got = zip_fread(file_, into, room);
    if (got < 0) Broken("its part " + name_ + " is damaged (" + zip_file_strerror(file_) + ")");
    unpacked_ += static_cast<std::uint64_t>(got);
    // The check comes after the read, and a count equal to the limit passes. With a limit of 100,
    // a read that brings the total to 150 throws, even though those bytes were already unpacked
    // into `into`.
    if (unpacked_ > limit_) {
        throw WorkbookError(WorkbookFault::TooLarge, "its part " + name_ + " unpacks to more than " +
                                                         DescribeLimit(limit_) + ", more than a table of worlds needs");
    }
    return static_cast<std::size_t>(got);
}

}  // namespace kolvane
