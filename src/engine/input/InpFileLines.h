// The lines of an input file as the reader and the validator read them: one line at a time from
// the start, as often as a pass needs, telling the end of the file apart from a file that cannot
// be read (a folder, a device error), which ends the pass as a file error. A line ends at a line
// feed, a carriage return and line feed, or a carriage return alone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class InpFileLines {
public:
    InpFileLines() = default;
    ~InpFileLines();
    InpFileLines(const InpFileLines&) = delete;
    InpFileLines& operator=(const InpFileLines&) = delete;

    // False when the path names no regular file that can be opened; errorNumber() then tells
    // why (EISDIR for a folder, EINVAL for a device, pipe or socket).
    bool open(const char* path);
    // Back to the first byte for another pass; false (with errorNumber()) when the file cannot
    // be read from the start again, as a pipe cannot.
    bool rewind();
    // The next line without its line end; the last line counts even without one. False at the
    // end of the file and when a read failed (errorNumber() is then not 0).
    bool nextLine(std::string& line);

    // The system's error number of the failed open, rewind or read; 0 when none failed.
    int errorNumber() const { return failure; }

private:
    bool fill();

    int descriptor = -1;
    int failure = 0;
    bool atEnd = false;
    bool started = false; // a read has been tried since the file was opened
    std::vector<char> buffer;
    std::size_t begin = 0; // first unread byte of the buffer
    std::size_t end = 0;   // one past the last byte read into the buffer
};
