#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct zip;
struct zip_file;

namespace kolvane {

// A zip archive held in memory (an .ods or .xlsx file), read through
// libzip. Every read is bounded: an entry says how large it is, but a
// damaged or hostile archive may not tell the truth, so the bytes actually
// unpacked are counted against the caller's limit.
class ZipArchive {
public:
    // The bytes must outlive the archive. Throws WorkbookError (Broken) for
    // bytes that are no zip archive.
    explicit ZipArchive(std::string_view bytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool Has(const std::string& name) const;
    // The size the archive gives for an entry; 0 when it has none such.
    std::uint64_t StatedSize(const std::string& name) const;

    // One entry, unpacked a block at a time.
    class Entry {
    public:
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        // Up to `room` bytes into `into`; 0 at the end. Throws WorkbookError
        // (Broken) for damaged data, (TooLarge) past the limit.
        std::size_t Read(char* into, std::size_t room);
        std::uint64_t Unpacked() const { return unpacked_; }

    private:
        friend class ZipArchive;
        Entry(zip_file* file, std::string name, std::uint64_t limit);
        zip_file* file_;
        std::string name_;
        std::uint64_t limit_;
        std::uint64_t unpacked_ = 0;
    };

    // Opens an entry to unpack at most `limit` bytes of it. Throws
    // WorkbookError (Broken) when there is no such entry or it cannot be
    // unpacked (encrypted, an unknown compression).
    std::unique_ptr<Entry> Open(const std::string& name, std::uint64_t limit) const;
    // A whole entry, for the small parts of a workbook.
    std::string ReadWhole(const std::string& name, std::uint64_t limit) const;

private:
    zip* archive_ = nullptr;
};

}  // namespace kolvane
