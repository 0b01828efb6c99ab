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

// A line ends at a line feed, a carriage return and line feed, or a carriage return alone (the
// line end of older text formats), so that no file reads as one long line.
bool InpFileLines::nextLine(std::string& line) {
    std::size_t searched = begin;
    for (;;) {
        std::size_t stop = searched;
        while (stop < end && buffer[stop] != '\n' && buffer[stop] != '\r') ++stop;
        if (stop < end) {
            if (buffer[stop] == '\r' && stop + 1 == end && !atEnd && failure == 0) {
                // Whether a line feed follows is in the bytes not read yet; reading more moves
                // what is unread to the front of the buffer.
                const std::size_t offset = stop - begin;
                const bool more = fill();
                searched = begin + offset;
                if (more) continue;
                stop = searched;
            }
            line.assign(buffer.data() + begin, stop - begin);
            std::size_t next = stop + 1;
            if (buffer[stop] == '\r' && next < end && buffer[next] == '\n') ++next;
            begin = next;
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
