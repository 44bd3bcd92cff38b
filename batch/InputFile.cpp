#include "batch/InputFile.h"

#include "batch/InputProblem.h"
#include "generator/MessageText.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace kolvane {

InputFile::InputFile(const std::string& path) : path_(path) {
    if (path == "-") {
        fd_ = STDIN_FILENO;
        name_ = "standard input";
    } else {
        // Opening a named pipe waits for a program to write to it: opened
        // without waiting, the reading waits instead, where it can be stopped.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd_ < 0) throw InputError("cannot read " + QuotedPath(path) + ": " + std::strerror(errno));
        name_ = PrintablePath(path);
    }
    if (::fstat(fd_, &status_) != 0) status_ = {};
    // Only a pipe's reads need not wait; a file's and a device's read as usual.
    if (fd_ != STDIN_FILENO && !S_ISFIFO(status_.st_mode)) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

InputFile::~InputFile() {
    if (fd_ != STDIN_FILENO) ::close(fd_);
}

bool InputFile::IsSameFileAs(const std::string& path) const {
    struct stat other {};
    // An output that does not exist yet cannot be the input; neither can
    // a pipe or terminal on standard input be a file on the disk.
    if (::stat(path.c_str(), &other) != 0 || !S_ISREG(status_.st_mode)) return false;
    return other.st_dev == status_.st_dev && other.st_ino == status_.st_ino;
}

}  // namespace kolvane
