#include "cli/AtomicFileWriter.h"

#include "cli/CliError.h"
#include "generator/MessageText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kolvane {
namespace {

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Makes the rename itself survive a crash; a folder that cannot be synced
// (some network file systems) still holds the file, so failures are ignored.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path) : display_(QuotedPath(path)) {
    namespace fs = std::filesystem;
    fs::path target = path;
    // Writing through a symbolic link replaces the file it points to and keeps the link.
    std::error_code error;
    if (fs::is_symlink(target, error)) {
        const fs::path resolved = fs::weakly_canonical(target, error);
        if (!error) target = resolved;
    }
    target_ = target.string();

    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) throw OutputError("cannot write " + display_ + ": it is a folder");
    if (exists && !S_ISREG(existing.st_mode)) {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) throw OutputError("cannot write " + display_ + ": " + std::strerror(errno));
        return;
    }

    std::string pattern = (FolderOf(target) / ("." + target.filename().string() + ".XXXXXX")).string();
    {
        // A signal between making the file and arming its cleanup would leave it behind.
        const InterruptCleanup::SignalsHeld held;
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ < 0) throw OutputError("cannot write " + display_ + ": " + std::strerror(errno));
        temporary_ = pattern;
        cleanup_ = std::make_unique<InterruptCleanup>(temporary_);
    }
    // mkostemp makes the file private; give it the mode the file had, or the
    // mode a newly created file gets.
    ::fchmod(fd_, exists ? (existing.st_mode & 07777) : (0666 & ~CurrentUmask()));
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void AtomicFileWriter::Write(std::string_view bytes) {
    if (const int error = WriteAllOrError(fd_, bytes)) Fail(error);
}

void AtomicFileWriter::Fail(int error) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    throw OutputError("cannot write " + display_ + ": " + std::strerror(error));
}

void AtomicFileWriter::Commit() {
    if (temporary_.empty()) {  // a device, written directly
        const int result = ::close(fd_);
        fd_ = -1;
        if (result != 0) Fail(errno);
        committed_ = true;
        return;
    }
    if (::fsync(fd_) != 0) Fail(errno);
    const int result = ::close(fd_);
    fd_ = -1;
    if (result != 0) Fail(errno);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
    committed_ = true;
    // The output is complete: a signal from here on ends the program as usual.
    cleanup_.reset();
    SyncFolder(FolderOf(target_));
}

}  // namespace kolvane
