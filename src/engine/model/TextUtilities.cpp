#include "TextUtilities.h"

#include <cctype>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <system_error>
#include <unistd.h>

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

void splitTokens(const std::string& line, std::vector<std::string>& tokens) {
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < n && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
}

bool parseNumber(const std::string& text, double& out) {
    // Fast path for plain decimal numbers, which make up nearly all of an input file.
    const char* p = text.c_str();
    const bool negative = (*p == '-');
    if (negative) ++p;
    double value = 0.0;
    while (isDigit(*p)) value = value * 10.0 + (*p++ - '0');
    if (*p == '.') {
        ++p;
        double fraction = 0.0;
        int digits = 0;
        while (isDigit(*p)) {
            fraction = fraction * 10.0 + (*p++ - '0');
            ++digits;
        }
        for (int i = 0; i < digits; ++i) fraction /= 10.0;
        value += fraction;
    }
    if (*p == '\0' && p == text.c_str() + text.size()) {
        out = negative ? -value : value;
        return std::isfinite(out);
    }

    // Anything else (exponents, a plus sign, trailing characters) goes through the stream.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double extracted = 0.0;
    in >> extracted;
    out = extracted;
    if (in.fail()) {
        out = 0.0;
        return false;
    }
    return std::isfinite(extracted);
}

bool parseInteger(const std::string& text, int& out) {
    const char* p = text.c_str();
    const bool negative = (*p == '-');
    if (negative) ++p;
    long long value = 0;
    bool overflow = false;
    while (isDigit(*p)) {
        value = value * 10 + (*p++ - '0');
        if (value > (1LL << 32)) overflow = true, value = 1LL << 32;
    }
    if (*p == '.') {
        ++p;
        while (isDigit(*p)) ++p; // the fraction of an integer field is ignored
    }
    if (*p == '\0' && p == text.c_str() + text.size()) {
        long long signedValue = negative ? -value : value;
        if (overflow || !fitsInt32(signedValue)) return false;
        out = static_cast<int>(signedValue);
        return true;
    }

    std::istringstream in(text);
    in.imbue(std::locale::classic());
    int extracted = 0;
    in >> extracted; // an integer that does not fit fails the stream
    if (in.fail()) return false;
    out = extracted;
    return true;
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
