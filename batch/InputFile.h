#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace kolvane {

// An open input, a named file or standard input ("-"), closed at the end
// unless it is standard input. Opening never waits: a named pipe is opened
// at once, and its reading waits for its writer (see DescriptorReader).
class InputFile {
public:
    // Throws InputError naming the file and the reason.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    int Fd() const { return fd_; }
    // As given: a file's path, or "-" for standard input.
    const std::string& Path() const { return path_; }
    // How messages call the input: the file name, or "standard input".
    const std::string& Name() const { return name_; }
    // Whether path names the very file this input reads (the same device and
    // inode, however the path gets there).
    bool IsSameFileAs(const std::string& path) const;

private:
    int fd_ = -1;
    std::string path_;
    std::string name_;
    struct stat status_ {};
};

}  // namespace kolvane
