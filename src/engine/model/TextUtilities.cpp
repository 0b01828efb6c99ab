#include "TextUtilities.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <limits>
#include <locale.h>
#include <locale>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace TextUtilities {

const char* const TRIM_CHARACTERS = " \t\n\r";

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool fitsInt32(long long v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// Reads an optionally signed decimal integer the way "%d" does (leading white space skipped),
// saturating instead of overflowing; false when no digit was found.
bool scanInteger(const char*& p, long long& out) {
    const char* q = p;
    while (std::isspace(static_cast<unsigned char>(*q))) ++q;
    bool negative = false;
    if (*q == '+' || *q == '-') negative = (*q++ == '-');
    if (!isDigit(*q)) return false;
    long long value = 0;
    const long long cap = 1LL << 40; // far beyond any 32-bit time, far below overflow
    while (isDigit(*q)) {
        if (value < cap) value = value * 10 + (*q - '0');
        ++q;
    }
    out = negative ? -value : value;
    p = q;
    return true;
}

// -1 when the value is not a 32-bit number of seconds.
int toSeconds(double seconds) {
    if (!std::isfinite(seconds)) return -1;
    double truncated = std::trunc(seconds);
    if (truncated < std::numeric_limits<int32_t>::min() ||
        truncated > std::numeric_limits<int32_t>::max())
        return -1;
    return static_cast<int>(truncated);
}

int clockTextToSeconds(const std::string& time, const std::string& units) {
    long long part[3] = {0, 0, 0};
    const char* p = time.c_str();
    if (!scanInteger(p, part[0])) return -1;
    if (*p == ':') {
        ++p;
        if (scanInteger(p, part[1]) && *p == ':') {
            ++p;
            scanInteger(p, part[2]);
        }
    }
    const long long h = part[0], m = part[1], s = part[2];
    long long total;
    if (units.empty()) {
        total = h * 3600 + m * 60 + s;
    } else if (matchNoCase(units, "AM")) {
        if (h >= 13) return -1;
        total = (h == 12 ? 0 : h * 3600) + m * 60 + s;
    } else if (matchNoCase(units, "PM")) {
        if (h >= 13) return -1;
        total = (h < 12 ? (h + 12) * 3600 : 12 * 3600) + m * 60 + s;
    } else {
        return -1;
    }
    return fitsInt32(total) ? static_cast<int>(total) : -1;
}

} // namespace

int findKeyword(const std::string& text, const char* const* table) {
    for (int i = 0; table[i]; ++i)
        if (text == table[i]) return i;
    return -1;
}

int findKeywordNoCase(const std::string& text, const char* const* table) {
    for (int i = 0; table[i]; ++i)
        if (matchNoCase(text, table[i])) return i;
    return -1;
}

bool matchNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string toUpperCase(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t'; }

} // namespace

std::string nextWord(const std::string& line, std::size_t& pos) {
    const std::size_t n = line.size();
    while (pos < n && isSeparator(line[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < n && !isSeparator(line[pos])) ++pos;
    return line.substr(start, pos - start);
}

void splitTokens(const std::string& line, std::vector<std::string>& tokens) {
    std::size_t pos = 0;
    for (std::string word = nextWord(line, pos); !word.empty(); word = nextWord(line, pos))
        tokens.push_back(std::move(word));
}

namespace {

// Powers of ten that a double holds exactly.
constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int MAX_EXACT_POWER = 22;
// Fewer significant digits than this always fit in the 53 bits of a double's mantissa.
constexpr int MAX_EXACT_DIGITS = 15;

// The C library's reading of a number in the classic locale, whatever the process locale.
double readWithClassicLocale(const char* text) {
    static const locale_t classic = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return ::strtod_l(text, nullptr, classic);
}

} // namespace

bool parseNumber(const std::string& text, double& out) {
    // The whole field must be one number: [sign] digits [. digits] [e [sign] digits], with at
    // least one digit before the exponent ("5." and ".5" are numbers, "-" and "." are not).
    const char* const begin = text.c_str();
    const char* p = begin;
    const bool negative = (*p == '-');
    if (*p == '+' || *p == '-') ++p;
    std::uint64_t mantissa = 0;
    int digits = 0;      // digits read, before and after the point
    int significant = 0; // digits from the first one that is not zero
    int decimals = 0;    // digits after the point
    while (isDigit(*p)) {
        if (significant > 0 || *p != '0') ++significant;
        if (significant <= MAX_EXACT_DIGITS) mantissa = mantissa * 10 + (*p - '0');
        ++digits;
        ++p;
    }
    if (*p == '.') {
        ++p;
        while (isDigit(*p)) {
            if (significant > 0 || *p != '0') ++significant;
            if (significant <= MAX_EXACT_DIGITS) mantissa = mantissa * 10 + (*p - '0');
            ++digits;
            ++decimals;
            ++p;
        }
    }
    if (digits == 0) return false;
    bool exponent = false;
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '+' || *p == '-') ++p;
        if (!isDigit(*p)) return false;
        while (isDigit(*p)) ++p;
        exponent = true;
    }
    if (p != begin + text.size()) return false; // trailing text, or a NUL inside the field

    double value;
    if (!exponent && significant <= MAX_EXACT_DIGITS && decimals <= MAX_EXACT_POWER) {
        // Both operands are exact, so the one division rounds correctly: the same double as
        // the full conversion gives, without its cost for the plain numbers of a file.
        value = static_cast<double>(mantissa) / exactPowersOfTen[decimals];
        if (negative) value = -value;
    } else {
        // Long digit strings (the exact expansions that fixed notation writes) and exponents:
        // correctly rounded by the C library. An underflow reads as the nearest double.
        value = readWithClassicLocale(begin);
    }
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

bool parseInteger(const std::string& text, int& out) {
    // An integer field takes a number with a whole value: "3" and "3.0", not "3.7".
    double value = 0.0;
    if (!parseNumber(text, value)) return false;
    if (value != std::trunc(value) || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int>(value);
    return true;
}

bool inRange(double value, Range range) {
    if (!std::isfinite(value)) return false;
    switch (range) {
    case Range::NON_NEGATIVE: return value >= 0.0;
    case Range::POSITIVE: return value > 0.0;
    case Range::FRACTION: return value >= 0.0 && value <= 1.0;
    case Range::ANY: break;
    }
    return true;
}

bool isWritableName(const std::string& name) {
    if (name.empty() || name[0] == '[') return false;
    // The reader's white space, whatever the process locale says.
    return name.find_first_of(std::string(" \t\n\r\v\f;\0", 8)) == std::string::npos;
}

int timeTextToSeconds(const std::string& time, const std::string& units) {
    if (time.find(':') != std::string::npos) return clockTextToSeconds(time, units);

    double x = 0.0;
    if (!parseNumber(time, x)) return -1;
    if (units.empty()) return toSeconds(x * 3600.0);
    if (matchNoCase(units, "DAY")) return toSeconds(x * 86400.0);
    if (matchNoCase(units, "HOUR")) return toSeconds(x * 3600.0);
    if (matchNoCase(units, "MIN")) return toSeconds(x * 60.0);
    if (matchNoCase(units, "SEC")) return toSeconds(x);
    if (matchNoCase(units, "AM")) {
        if (x >= 13) return -1;
        return toSeconds(x >= 12 ? (x - 12) * 3600.0 : x * 3600.0);
    }
    if (matchNoCase(units, "PM")) {
        if (x >= 13) return -1;
        return toSeconds(x < 12 ? (x + 12) * 3600.0 : x * 3600.0);
    }
    return -1;
}

std::string secondsToTimeText(int seconds) {
    const int hours = seconds / 3600;
    const int minutes = (seconds % 3600) / 60;
    const int secs = seconds % 3600 % 60;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d", hours, minutes, secs);
    return buffer;
}

namespace {

// Real numbers keep this many significant digits, with at least MIN_DECIMALS decimals; values
// that would need more than MAX_DECIMALS decimals are written in scientific notation.
constexpr int SIGNIFICANT_DIGITS = 10;
constexpr int MIN_DECIMALS = 4;
constexpr int MAX_DECIMALS = 30;

std::string fixedText(double value, int decimals) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
}

} // namespace

std::string numberText(double value) {
    // No "-0.0000" for a negative zero.
    if (value == 0.0) return fixedText(0.0, MIN_DECIMALS);
    if (!std::isfinite(value)) return fixedText(value, MIN_DECIMALS);
    // Ten significant digits, never fewer than the usual 4 decimals. A count of significant
    // digits (rather than "as many as needed") makes the text a fixed point: the value read
    // back from it is written as the same text again, and unit round-off never shows.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::max(MIN_DECIMALS, SIGNIFICANT_DIGITS - 1 - exponent);
    if (decimals > MAX_DECIMALS) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << std::scientific << std::setprecision(SIGNIFICANT_DIGITS - 1) << value;
        return out.str();
    }
    std::string text = fixedText(value, decimals);
    const std::size_t point = text.find('.');
    std::size_t keep = text.size();
    while (keep > point + 1 + MIN_DECIMALS && text[keep - 1] == '0') --keep;
    text.resize(keep);
    return text;
}

std::string fileNameOfPath(const std::string& path) {
    const std::size_t last = path.find_last_of("/\\");
    return last == std::string::npos ? path : path.substr(last + 1);
}

bool makeTempFileName(std::string& name) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) return false;
    std::string pattern = (folder / "HXXXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    ::close(fd);
    name = pattern;
    return true;
}

} // namespace TextUtilities
