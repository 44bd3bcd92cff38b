#pragma once

#include "report/ByteSink.h"

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace kolvane {

// Watches the temporary file of a replacement while it exists, so that a
// program that is ended part-way can remove it (the command line's signal
// handling). Nothing may end the program between BeforeMaking and Watch.
class TemporaryFileGuard {
public:
    virtual ~TemporaryFileGuard() = default;
    // The temporary file is about to be made.
    virtual void BeforeMaking() = 0;
    // The temporary file now exists at path, or (empty path) could not be made.
    virtual void Watch(const std::string& path) = 0;
    // The temporary file is gone: renamed over the target or removed.
    virtual void Release() = 0;
};

struct AtomicWriteOptions {
    // A file the user may write in a folder the user may not write, where no
    // temporary file can be made beside it, is cut and written in place: the
    // one case in which a failure part-way leaves the file cut off.
    bool inPlaceInClosedFolder = false;
    // Opening a named pipe waits for a program to read it; otherwise a pipe
    // nobody reads is a failure at once (a window must not hang on it).
    bool waitForPipeReader = true;
    TemporaryFileGuard* guard = nullptr;
};

// Replaces a file so that readers see either the old content or the whole new
// content, never a cut-off mix: the bytes go to a temporary file in the same
// folder, which Commit syncs to the disk and renames over the target. Until
// Commit succeeds, an existing file stays exactly as it was; a failure at
// any step (write, sync, close, rename) and a writer destroyed without a
// successful Commit remove the temporary file.
//
// A target that exists but is not a regular file (a device such as /dev/null,
// a named pipe) is written in place: renaming over it would replace the
// device itself. A symbolic link stays a link; the file it points to is
// replaced.
class AtomicFileWriter final : public ByteSink {
public:
    // Creates the temporary file (or opens the device). Throws OutputError
    // naming the file and the reason.
    explicit AtomicFileWriter(const std::string& path, AtomicWriteOptions options = {});
    ~AtomicFileWriter() override;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(std::string_view bytes) override;
    // Syncs, closes and renames. Throws OutputError, leaving the target as
    // it was and no temporary file behind.
    void Commit();

    // Empty when the target is written in place.
    const std::string& TemporaryPath() const { return temporary_; }
    // When the target is written in place, the earlier file is already cut:
    // should the writing stop short of Commit, this is what it holds.
    std::optional<OutputError::CutInPlace> EarlierFileCut() const {
        if (mode_ != Mode::InPlace) return std::nullopt;
        return OutputError::CutInPlace{written_};
    }

private:
    enum class Mode { Replace, InPlace, Device };

    void OpenTemporary(bool exists, mode_t existingMode);
    void OpenInPlace(int flags);
    void Discard();
    std::string NoTemporaryFile(int error) const;
    [[noreturn]] void Fail(int error);

    AtomicWriteOptions options_;
    // Bytes written so far: in place, what the earlier file now holds.
    std::uint64_t written_ = 0;
    std::string display_;  // the quoted name the user gave, for messages
    std::string target_;   // the file finally replaced (a symbolic link's target)
    std::string temporary_;
    Mode mode_ = Mode::Replace;
    int fd_ = -1;
    bool committed_ = false;
};

}  // namespace kolvane
