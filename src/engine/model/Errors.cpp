/*
 * Turns a class-relative error number into a public code, a short message and a full log text.
 * Each constructor checks its number against its own table, then reads the code from one shared
 * array at a fixed offset and the wording from the class's text table, so the two must stay in
 * step. Cloning runs the constructor again with the stored number, which rebuilds code and texts.
 * Printing goes through the virtual write, which the input and network errors override to add the
 * word or element at fault.
 */
#include "Errors.h"

#include <sstream>

namespace {

// Four blocks start at 0, 12, 22 and 32, the offsets the constructors add. The zeros pad the input
// and network blocks to ten entries; dropping one would shift each later block. Input number 6
// reads entry 18, code 206.
const int32_t errorCodes[42] = {
    101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, // system
    200, 201, 202, 203, 204, 205, 206, 207, 208, 0,             // input
    220, 223, 224, 225, 226, 227, 230, 231, 233, 0,             // network
    301, 302, 303, 304, 305, 306, 307, 308, 309, 310            // file
};

// Order must match the enum in SystemError as well as the first block of codes: number 9 gives
// code 110 and "HYDRAULIC SOLVER FAILURE".
const char* const systemTexts[] = {"OUT OF MEMORY",
                                   "NO NETWORK DATA TO ANALYZE",
                                   "COULD NOT CREATE A HEAD LOSS MODEL",
                                   "COULD NOT CREATE A DEMAND MODEL",
                                   "COULD NOT CREATE A LEAKAGE MODEL",
                                   "COULD NOT CREATE A QUALITY MODEL",
                                   "COULD NOT CREATE A MATRIX SOLVER",
                                   "HYDRAULIC SOLVER NOT OPENED",
                                   "QUALITY SOLVER NOT OPENED",
                                   "HYDRAULIC SOLVER FAILURE",
                                   "QUALITY SOLVER FAILURE",
                                   "SOLVER NOT INITIALIZED"};

const char* const inputTexts[] = {"ONE OR MORE ERRORS IN NETWORK INPUT DATA",
                                  "CANNOT CREATE OBJECT",
                                  "TOO FEW ITEMS",
                                  "INVALID KEYWORD",
                                  "DUPLICATE ID NAME",
                                  "UNDEFINED OBJECT",
                                  "INVALID NUMBER",
                                  "INVALID TIME",
                                  "UNSPECIFIED INPUT ERROR"};

// The codes behind these texts have gaps, so a code cannot be computed from the number: number 4
// is 226, but number 6 is 230.
const char* const networkTexts[] = {
    "ILLEGAL CONNECTION FOR VALVE",    "TOO FEW NODES IN NETWORK",
    "NO FIXED GRADE NODES IN NETWORK", "INVALID DEPTH LIMITS FOR TANK",
    "NO PUMP CURVE SUPPLIED FOR PUMP", "INVALID PUMP CURVE FOR PUMP",
    "INVALID DATA FOR CURVE",          "INVALID VOLUME CURVE FOR TANK",
    "NO LINKS CONNECTED TO NODE"};

const char* const fileTexts[] = {"DUPLICATE FILE NAMES",        "CANNOT OPEN INPUT FILE",
                                 "CANNOT OPEN REPORT FILE",     "CANNOT OPEN OUTPUT FILE",
                                 "CANNOT OPEN HYDRAULICS FILE", "INCOMPATIBLE HYDRAULICS FILE",
                                 "CANNOT READ HYDRAULICS FILE", "CANNOT WRITE TO OUTPUT FILE",
                                 "CANNOT WRITE TO REPORT FILE", "NO RESULTS SAVED TO REPORT"};

// Starting from a std::string makes every + a string concatenation. Prefix "*** FILE ERROR " with
// code 302 gives two newlines, then "*** FILE ERROR 302: CANNOT OPEN INPUT FILE".
std::string fullTextOf(const char* prefix, int32_t code, const char* shortText) {
    return std::string("\n\n") + prefix + std::to_string(code) + ": " + shortText;
}

} // namespace

HXerror::HXerror(int number) : errorNumber(number) {}

HXerror::~HXerror() = default;

// The observer is dereferenced unchecked, so it must not be null.
void HXerror::notify(IErrorObserver* observer) { observer->onError(*this); }

void HXerror::write(std::ostream& out) const { out << shortText << "\n"; }

// Since write is virtual, the string includes whatever a derived class adds, and it ends with a
// newline.
std::string HXerror::toString() const {
    std::ostringstream out;
    write(out);
    return out.str();
}

std::string HXerror::text() const { return toString(); }

// The unsigned cast turns a negative number into a huge one, so a single comparison rejects both
// ends. A rejected number stays in errorNumber while the code remains 0 and the texts empty.
SystemError::SystemError(int number) : HXerror(number) {
    if (static_cast<unsigned>(number) > 11) return;
    code = errorCodes[number];
    shortText = systemTexts[number];
    fullText = fullTextOf("*** SYSTEM ERROR ", code, systemTexts[number]);
}

std::unique_ptr<HXerror> SystemError::clone() const {
    return std::make_unique<SystemError>(errorNumber);
}

InputError::InputError(int number, const std::string& token) : HXerror(number), token(token) {
    // Unknown numbers fold into the catch-all "unspecified" error rather than failing.
    if (static_cast<unsigned>(number) > 7) number = 8;
    // The base constructor stored the number as given; overwriting it keeps errorNumber in line
    // with the text chosen. An argument of 42 is stored as 8 and yields code 208.
    errorNumber = number;
    category = 0;
    code = errorCodes[12 + number];
    shortText = inputTexts[number];
    fullText = fullTextOf("*** INPUT ERROR ", code, inputTexts[number]) + " " + token;
}

// Section and line are not constructor arguments, being filled in after construction, so they have
// to be copied by hand.
std::unique_ptr<HXerror> InputError::clone() const {
    auto copy = std::make_unique<InputError>(errorNumber, token);
    copy->section = section;
    copy->line = line;
    return copy;
}

// Section and line appear only here; fullText is composed in the constructor, before either is
// known.
void InputError::write(std::ostream& out) const {
    out << shortText << " " << token << "\n";
    if (!section.empty()) out << "  SECTION: " << section << "\n";
    if (!line.empty()) out << "  Line: " << line << "\n";
}

// An out-of-range number leaves code and texts unset, yet the id is kept, so write then prints
// just a space and the id.
NetworkError::NetworkError(int number, const std::string& id) : HXerror(number), id(id) {
    if (static_cast<unsigned>(number) > 8) return;
    code = errorCodes[22 + number];
    shortText = networkTexts[number];
    fullText = fullTextOf(" NETWORK ERROR ", code, networkTexts[number]) + " " + id;
}

std::unique_ptr<HXerror> NetworkError::clone() const {
    return std::make_unique<NetworkError>(errorNumber, id);
}

void NetworkError::write(std::ostream& out) const { out << shortText << " " << id << "\n"; }

// Number 9 is the last valid one and reads entry 41, the end of the code array.
FileError::FileError(int number) : HXerror(number) {
    if (static_cast<unsigned>(number) > 9) return;
    code = errorCodes[32 + number];
    shortText = fileTexts[number];
    fullText = fullTextOf("*** FILE ERROR ", code, fileTexts[number]);
}

std::unique_ptr<HXerror> FileError::clone() const {
    return std::make_unique<FileError>(errorNumber);
}
