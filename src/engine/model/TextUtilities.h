// Text helpers shared by the input-file reader, validator, writer, options and project: keyword
// look-up, case-insensitive matching, field splitting, number and clock-time reading, file names.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace TextUtilities {

// Characters removed from the end of input lines.
extern const char* const TRIM_CHARACTERS;

// Keyword tables are arrays of texts ended by a null entry; a keyword's position is its code.
int findKeyword(const std::string& text, const char* const* table);
int findKeywordNoCase(const std::string& text, const char* const* table);
bool matchNoCase(const std::string& a, const std::string& b);
std::string toUpperCase(const std::string& text);
// The next run of characters that are neither blank nor tab, from `pos` on, empty at the end of
// the line; `pos` is left just past it. Every pass over the input file cuts its fields this way.
std::string nextWord(const std::string& line, std::size_t& pos);
void splitTokens(const std::string& line, std::vector<std::string>& tokens);

// The whole text must be one decimal number ([sign] digits [. digits] [exponent], at least one
// digit), read correctly rounded; numbers that are not finite, integers that are not whole and
// integers that do not fit in 32 bits are refused. Every numeric field of the input file, and
// the validator, read numbers by these rules.
bool parseNumber(const std::string& text, double& out);
bool parseInteger(const std::string& text, int& out);

// The ranges that the reader accepts for a numeric field. The Python setters and the writer
// apply the same ranges, so that no value enters a network, or is saved, that the reader would
// refuse. Every range excludes the values that are not finite.
enum class Range { ANY, NON_NEGATIVE, POSITIVE, FRACTION };
bool inRange(double value, Range range);

// A name that an input file can carry as one field and read back: not empty, without white
// space (a field ends there, a line break ends the line), without ";" (a comment starts there)
// and not beginning with "[" (the line would be a section header). NUL is refused too.
bool isWritableName(const std::string& name);

// Seconds, or -1 when the text is not a valid time in the given units.
int timeTextToSeconds(const std::string& time, const std::string& units);
std::string secondsToTimeText(int seconds);
// A real number as the input-file writer writes it: enough digits to read the same value back,
// at least four decimals, the classic locale whatever the process locale.
std::string numberText(double value);

std::string fileNameOfPath(const std::string& path);
// Creates a new empty, uniquely named file with the prefix "HX" in the system's temporary
// folder and returns its full name; false when no such file could be made.
bool makeTempFileName(std::string& name);

} // namespace TextUtilities
