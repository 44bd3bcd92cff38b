#pragma once

#include "cli/ByteSink.h"
#include "cli/InterruptCleanup.h"

#include <memory>

#include <string>

namespace kolvane {

// Replaces a file so that readers see either the old content or the whole new
// content, never a cut-off mix: the bytes go to a temporary file in the same
// folder, which Commit flushes to the disk and renames over the target. Until
// Commit succeeds, an existing file stays exactly as it was; a writer that is
// destroyed without a successful Commit removes its temporary file.
//
// An interrupt, SIGTERM or SIGHUP while the writer lives removes the
// temporary file before the program ends.
//
// A target that exists but is not a regular file (a device such as /dev/null,
// a named pipe) is written directly: renaming over it would replace the
// device itself.
class AtomicFileWriter final : public ByteSink {
public:
    // Creates the temporary file (or opens the device). Throws OutputError
    // naming the file and the reason.
    explicit AtomicFileWriter(const std::string& path);
    ~AtomicFileWriter() override;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(std::string_view bytes) override;
    // Flushes, closes and renames. Throws OutputError, leaving the target as
    // it was and no temporary file behind.
    void Commit();

    // Empty when the target is written directly.
    const std::string& TemporaryPath() const { return temporary_; }

private:
    [[noreturn]] void Fail(int error);

    std::string display_;  // the quoted name the user gave, for messages
    std::string target_;   // the file finally replaced (a symbolic link's target)
    std::string temporary_;
    int fd_ = -1;
    bool committed_ = false;
    std::unique_ptr<InterruptCleanup> cleanup_;
};

}  // namespace kolvane
