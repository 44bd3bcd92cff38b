#include "report/AtomicFileWriter.h"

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

// Linux closes the descriptor even when close is interrupted, so an
// interruption is no failure to report.
int CloseOrError(int fd) {
    if (::close(fd) == 0 || errno == EINTR) return 0;
    return errno;
}

// Errors that say no new file may be made in a folder, while a file there
// may still be writable.
bool FolderRefusesNewFiles(int error) {
    return error == EACCES || error == EPERM;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path, AtomicWriteOptions options)
    : options_(options), display_(QuotedPath(path)) {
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
    if (exists && S_ISDIR(existing.st_mode)) throw OutputError(display_, "it is a folder");
    if (exists && !S_ISREG(existing.st_mode)) {
        mode_ = Mode::Device;
        OpenInPlace(options_.waitForPipeReader ? 0 : O_NONBLOCK);
        // Only the opening should not wait; writes to a pipe that is read wait as usual.
        if (!options_.waitForPipeReader) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        return;
    }
    OpenTemporary(exists, existing.st_mode);
}

void AtomicFileWriter::OpenTemporary(bool exists, mode_t existingMode) {
    std::string pattern =
        (FolderOf(target_) / ("." + std::filesystem::path(target_).filename().string() + ".XXXXXX")).string();
    if (options_.guard) options_.guard->BeforeMaking();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    const int error = errno;
    if (fd_ >= 0) temporary_ = pattern;
    if (options_.guard) options_.guard->Watch(temporary_);
    if (fd_ < 0) {
        if (options_.inPlaceInClosedFolder && exists && FolderRefusesNewFiles(error)) {
            mode_ = Mode::InPlace;
            OpenInPlace(O_TRUNC);
            return;
        }
        throw OutputError(display_, NoTemporaryFile(error));
    }
    // mkostemp makes the file private; give it the mode the file had, or the
    // mode a newly created file gets.
    ::fchmod(fd_, exists ? (existingMode & 07777) : (0666 & ~CurrentUmask()));
}

// Why no temporary file could be made: it is the folder that refuses, not
// the file the user named, which may well be writable.
std::string AtomicFileWriter::NoTemporaryFile(int error) const {
    const std::string folder = QuotedPath(FolderOf(target_).string());
    if (error == ENOENT || error == ENOTDIR) return "its folder " + folder + " does not exist";
    return "no new file can be made in its folder " + folder + " (" + std::strerror(error) +
           "), where the output is written first so that an earlier file is only replaced by a complete one";
}

void AtomicFileWriter::OpenInPlace(int flags) {
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | flags);
    if (fd_ >= 0) return;
    const int error = errno;
    struct stat status {};
    if (error == ENXIO && ::stat(target_.c_str(), &status) == 0 && S_ISFIFO(status.st_mode)) {
        throw OutputError(display_, "it is a named pipe that no program is reading");
    }
    throw OutputError(display_, std::strerror(error));
}

AtomicFileWriter::~AtomicFileWriter() {
    if (!committed_) Discard();
}

void AtomicFileWriter::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
        if (options_.guard) options_.guard->Release();
    }
}

void AtomicFileWriter::Write(std::string_view bytes) {
    if (const int error = WriteAllOrError(fd_, bytes, &written_)) Fail(error);
}

void AtomicFileWriter::Fail(int error) {
    Discard();
    // The one write that cannot keep the earlier file: it was cut when it
    // was opened, and holds what was written of the new content.
    if (mode_ == Mode::InPlace) {
        throw OutputError(display_, std::strerror(error), OutputError::CutInPlace{written_});
    }
    throw OutputError(display_, std::strerror(error));
}

void AtomicFileWriter::Commit() {
    // A device or pipe cannot be synced, and needs not be.
    if (mode_ != Mode::Device && ::fsync(fd_) != 0) Fail(errno);
    const int closeError = CloseOrError(fd_);
    fd_ = -1;
    if (closeError != 0) Fail(closeError);
    if (mode_ == Mode::Replace) {
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
        temporary_.clear();
        // The output is complete: nothing is left to remove.
        if (options_.guard) options_.guard->Release();
        SyncFolder(FolderOf(target_));
    }
    committed_ = true;
}

}  // namespace kolvane
