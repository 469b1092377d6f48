#pragma once

#include <unistd.h>

#include <utility>

// Closes a file descriptor on every path.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return fd_; }
    // Closes now, reporting the error a late write may only show here.
    int close() { return ::close(std::exchange(fd_, -1)); }
    // Hands the descriptor over to whoever closes it from now on.
    int release() { return std::exchange(fd_, -1); }
    // Closes the one held and holds `fd` from now on.
    void reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};
