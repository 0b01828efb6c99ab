#include "InpFileLines.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t BUFFER_SIZE = 1 << 16;

} // namespace

InpFileLines::~InpFileLines() {
    if (descriptor >= 0) ::close(descriptor);
}

// Only a regular file is an input file: a folder reads nothing, a device may never end, and a
// pipe cannot be read twice. Opening does not wait for a pipe's writer, so that the check runs.
bool InpFileLines::open(const char* path) {
    descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status;
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0) {
        failure = errno;
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        failure = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    // Reads then wait for data as usual.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        failure = errno;
        return false;
    }
    buffer.resize(BUFFER_SIZE);
    return true;
}

bool InpFileLines::rewind() {
    begin = end = 0;
    atEnd = false;
    if (descriptor < 0) return false;
    // A file not read yet is at its start already, and then even a pipe can be read once.
    if (!started) return true;
    if (::lseek(descriptor, 0, SEEK_SET) < 0) {
        failure = errno;
        return false;
    }
    return true;
}

// Reads more bytes behind the unread ones; false when nothing more came.
bool InpFileLines::fill() {
    if (atEnd || failure != 0) return false;
    if (begin > 0) {
        std::memmove(buffer.data(), buffer.data() + begin, end - begin);
        end -= begin;
        begin = 0;
    }
    if (end == buffer.size()) buffer.resize(buffer.size() * 2); // a line longer than the buffer
    for (;;) {
        started = true;
        const ssize_t count = ::read(descriptor, buffer.data() + end, buffer.size() - end);
        if (count > 0) {
            end += static_cast<std::size_t>(count);
            return true;
        }
        if (count == 0) {
            atEnd = true;
            return false;
        }
        if (errno == EINTR) continue;
        failure = errno;
        return false;
    }
}

bool InpFileLines::nextLine(std::string& line) {
    std::size_t searched = begin;
    for (;;) {
        const void* feed = std::memchr(buffer.data() + searched, '\n', end - searched);
        if (feed) {
            const std::size_t stop = static_cast<const char*>(feed) - buffer.data();
            line.assign(buffer.data() + begin, stop - begin);
            begin = stop + 1;
            return true;
        }
        searched = end - begin; // what is unread moves to the front of the buffer
        if (!fill()) break;
    }
    // A read error loses the rest of the file: the pass ends without its last piece.
    if (failure != 0 || begin == end) return false;
    line.assign(buffer.data() + begin, end - begin);
    begin = end;
    return true;
}
