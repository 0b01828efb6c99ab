#include "InpFileWriter.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Constants.h"
#include "Control.h"
#include "Curve.h"
#include "Demand.h"
#include "DistrictMeteringArea.h"
#include "Emitter.h"
#include "Errors.h"
#include "Junction.h"
#include "Network.h"
#include "Node.h"
#include "Options.h"
#include "Pattern.h"
#include "Pipe.h"
#include "Pump.h"
#include "QualSource.h"
#include "Region.h"
#include "Reservoir.h"
#include "ServiceArea.h"
#include "Tank.h"
#include "TextUtilities.h"
#include "Valve.h"
#include "VariablePattern.h"
#include "VirtualDistrict.h"

namespace {

using TextUtilities::Range;

// Column widths are minimums, not limits: field() pads a shorter text and lets a longer one push
// the rest of the line to the right.
constexpr int NAME_WIDTH = 16;
constexpr int NUMBER_WIDTH = 12;
constexpr int KEYWORD_WIDTH = 8;
constexpr int FACTORS_PER_LINE = 5;

// Indexed by the curve's type code, so the order must follow that enumeration. writeCurves looks
// up only types above UNKNOWN and up to HEADLOSS, which keeps the index inside the table.
const char* const curveTypeWords[] = {"", "PUMP", "EFFICIENCY", "VOLUME", "HEADLOSS"};
// Indexed by the tank's mixing model; writeMixing replaces a code outside MIX1 to LIFO before it
// looks here.
const char* const mixingModelWords[] = {"MIXED", "2COMP", "FIFO", "LIFO"};

// Removed elements can still be met in the network's lists and through references from other
// elements, so the writers test with this before using a name or a value. Null counts as absent.
template <typename T> bool isPresent(const T* element) {
    return element != nullptr && !element->isRemoved();
}

// A name of an optional reference, or nothing when the element is gone.
template <typename T> std::string nameOf(const T* element) {
    // An empty result simply ends the line without the optional last field, so callers need no
    // test of their own.
    return isPresent(element) ? element->name : std::string();
}

// A value the input left out stands for the option that replaces it when the network is
// converted; a network edited after its load may still hold one.
double orDefault(double value, double optionValue) {
    // The marker is matched exactly, so this must see the stored value before any unit factor is
    // applied; a scaled marker would pass for a real number.
    return value == UNSET_VALUE ? optionValue : value;
}

// The curve a general-purpose valve's setting points at; null when there is none.
const Curve* gpvCurve(const Network& network, const Valve* valve) {
    // The setting holds a curve's index as a floating-point number. With 3 curves, 2.0 selects
    // index 2 while 3.0 and -1.0 give null.
    const double setting = valve->initialSetting;
    // Written as a negated range test so that a NaN, which fails every comparison, is turned away
    // too. It must come before the cast, because converting an out-of-range double to int is
    // undefined.
    if (!(setting >= 0.0 && setting < static_cast<double>(network.count(Element::CURVE))))
        return nullptr;
    const Curve* curve = network.curve(static_cast<int>(setting));
    return isPresent(curve) ? curve : nullptr;
}

// The file that a save replaces: symbolic links are followed to the file they name, so that a
// link stays a link. Empty when the links go round in a circle or cannot be read.
std::string followLinks(const std::string& path) {
    namespace fs = std::filesystem;
    constexpr int MAX_LINKS = 40; // as many as the system itself follows
    fs::path target = path;
    // The bound is inclusive: 40 links can be followed and the 41st round still checks what the
    // last one named.
    for (int hop = 0; hop <= MAX_LINKS; ++hop) {
        std::error_code ec;
        // A path that does not exist is no symbolic link either, so it comes back unchanged and a
        // new file can be created there.
        if (!fs::is_symlink(fs::symlink_status(target, ec))) return target.string();
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) return "";
        // A relative link counts from the folder that holds the link, not from the working
        // directory: /data/net.inp pointing at v2.inp becomes /data/v2.inp.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return "";
}

// Random letters for a temporary name, from the system's random source; a name that others
// cannot foresee cannot be taken in advance to make every save fail.
std::string randomSuffix() {
    unsigned char bytes[8];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return "";
        }
        got += static_cast<std::size_t>(n);
    }
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// A new empty file next to the target, so that the finished file can replace the target in one
// step: its descriptor, or -1 when the folder does not allow it. The name is unforeseeable and
// the file made only when nothing has that name, so nothing made in advance is written to. The
// file is made with the permission bits `mode`, less those of the process's mask.
int makeSiblingFile(const std::string& path, mode_t mode, std::string& name) {
    constexpr int ATTEMPTS = 100;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        const std::string suffix = randomSuffix();
        if (suffix.empty()) return -1;
        name = path + ".~" + suffix;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// False when any part of the text did not reach the file (a full disk, a size limit).
bool writeAll(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // One call may take fewer bytes than it was given. The pointer and the count then move on
        // by what was taken: of 10000 bytes with 4096 written, the next round offers the remaining
        // 5904.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // A signal arrived before anything was written; position and count are unchanged, so
            // the same bytes are offered again.
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

int InpFileWriter::writeFile(const std::string& path, Network* net) {
    if (!net) return 0;
    network = net;
    const std::string target = followLinks(path);
    if (target.empty()) return 1;
    struct stat existing {};
    const bool targetExists = ::stat(target.c_str(), &existing) == 0;
    // Only a regular file is replaced; renaming over it would also slip past its own write
    // protection, so a protected file is refused too.
    if (targetExists && (!S_ISREG(existing.st_mode) || ::access(target.c_str(), W_OK) != 0))
        return 1;

    file.str("");
    file.clear();
    file.imbue(std::locale::classic());
    file << std::left;
    writeNetwork();
    if (!file) return 1;
    const std::string text = file.str();
    file.str("");

    // The replaced file's permissions stay, but not its set-user-ID, set-group-ID and sticky
    // bits: the new file belongs to whoever saves it, and would lend them that right. The new
    // file never has rights the replaced one lacks, and has them all before the text goes in,
    // so that no one reads the text who could not read the file it replaces.
    const mode_t mode = targetExists ? existing.st_mode & 0777 : 0666;
    std::string temporary;
    const int fd = makeSiblingFile(target, mode, temporary);
    if (fd < 0) return 1;
    bool ok = !targetExists || ::fchmod(fd, mode) == 0;
    ok = ok && writeAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok ? 0 : 1;
}

void InpFileWriter::writeNetwork() {
    refuseUnwritableLinks();
    writeTitle();
    writeJunctions();
    writeReservoirs();
    writeTanks();
    writePipes();
    writePumps();
    writeValves();
    writeDemands();
    writeEmitters();
    writeStatus();
    writeLeakage();
    writePatterns();
    writeCurves();
    writeControls();
    writeEnergy();
    writeQuality();
    writeSources();
    writeMixing();
    writeReactions();
    writeOptions();
    writeTimes();
    writeReport();
    writeCoordinates();
    writeRegions();
    writeBounds();
    writeNodesOfRegions();
    writeDistricts();
    writeVirtualDistricts();
    writeServiceAreas();
    writeRegionsOfNodes();
}

// -------------------------------------------------------------------------------------------
// Layout

void InpFileWriter::section(const char* keyword) {
    // Both fields exist for refuse(). Clearing the name keeps a refusal in this section from
    // naming the last object of the section before.
    currentSection = keyword;
    currentName.clear();
    file << "\n[" << keyword << "]\n";
}

// With a width of 16, "J1" is followed by 14 blanks and a name of 16 or more characters by one.
// The length is counted in bytes.
void InpFileWriter::field(const std::string& text, int width) {
    file << text;
    const int length = static_cast<int>(text.size());
    // A name or number that fills its column still needs a blank before the next field.
    file << std::string(static_cast<std::size_t>(std::max(1, width - length)), ' ');
}

// Call this before the numbers of a line, since a refused number is reported under the name stored
// here.
void InpFileWriter::lineName(const std::string& name) {
    currentName = name;
    field(name, NAME_WIDTH);
}

// The stored number is checked, not its text, and a value outside the range ends the whole save
// through refuse(). Writers that need no padding call this directly and set their own blanks.
std::string InpFileWriter::numberText(double value, TextUtilities::Range range) const {
    const std::string text = TextUtilities::numberText(value);
    if (!TextUtilities::inRange(value, range))
        refuse(InputError::INVALID_NUMBER, currentName + " " + text);
    return text;
}

// Never returns. The exception passes through writeNetwork and writeFile to the caller, so code
// after a call can rely on the condition having been met.
void InpFileWriter::refuse(int number, const std::string& token) const {
    // The reader would refuse the line: the save fails rather than write it.
    InputError error(number, token);
    error.section = "[" + currentSection + "]";
    throw error;
}

void InpFileWriter::number(double value, int width, TextUtilities::Range range) {
    field(numberText(value, range), width);
}

bool InpFileWriter::isWritten(const Node* node) const { return isPresent(node); }

bool InpFileWriter::isWritten(const Link* link) const { return isPresent(link); }

// A link line names both end nodes, and a general-purpose valve's line its curve; a link that
// lacks them (kept by a forced load from a line naming a missing node, or added from Python
// and not connected yet) would be left out of the file, which then reads back as a network
// without it. The save is refused instead, as the reader refuses a line naming a missing node.
void InpFileWriter::refuseUnwritableLinks() {
    static const char* const sections[] = {"PIPES", "PUMPS", "VALVES"};
    for (const Link* link : network->links()) {
        if (!isPresent(link)) continue;
        bool writable = isPresent(link->fromNode) && isPresent(link->toNode);
        if (writable && link->type() == Link::VALVE) {
            const auto* valve = static_cast<const Valve*>(link);
            writable = valve->valveType != Valve::GPV || gpvCurve(*network, valve);
        }
        if (writable) continue;
        const int type = link->type();
        currentSection = type >= 0 && type <= Link::VALVE ? sections[type] : "PIPES";
        currentName = link->name;
        refuse(InputError::UNDEFINED_OBJECT, link->name);
    }
}

// -------------------------------------------------------------------------------------------
// Title and nodes

void InpFileWriter::writeTitle() {
    // Written directly because section() begins with a line feed, which would put an empty line at
    // the top of the file.
    file << "[TITLE]\n";
    network->writeTitle(file);
}

void InpFileWriter::writeJunctions() {
    section("JUNCTIONS");
    // Under the FIXED demand model the line ends after the elevation, without a pressure range.
    const bool fixedDemand = network->option(Options::DEMAND_MODEL) == "FIXED";
    const double pressureUcf = network->ucf(Units::PRESSURE);
    for (const Node* node : network->nodes()) {
        if (!isWritten(node) || node->type() != Node::JUNCTION) continue;
        const auto* junction = static_cast<const Junction*>(node);
        lineName(node->name);
        file << " ";
        // Values are stored in internal units and multiplied by the unit factor on the way out:
        // with a factor of 0.3048, a stored 100 is written as 30.48.
        number(node->elevation * network->ucf(Units::LENGTH), NUMBER_WIDTH);
        if (!fixedDemand) {
            // The base demand and pattern come in [DEMANDS]; the placeholders keep the pressure
            // range in the columns where the reader looks for it.
            file << "*     *    ";
            // The option is written as it stands, while the junction's own value is multiplied by
            // the pressure factor. The marker therefore has to be tested first, and only one
            // branch scales.
            const double minimum = junction->minimumPressure == UNSET_VALUE
                                       ? network->option(Options::MINIMUM_PRESSURE)
                                       : junction->minimumPressure * pressureUcf;
            const double full = junction->fullPressure == UNSET_VALUE
                                    ? network->option(Options::SERVICE_PRESSURE)
                                    : junction->fullPressure * pressureUcf;
            number(minimum, NUMBER_WIDTH);
            number(full, NUMBER_WIDTH);
        }
        file << "\n";
    }
}

void InpFileWriter::writeReservoirs() {
    section("RESERVOIRS");
    for (const Node* node : network->nodes()) {
        if (!isWritten(node) || node->type() != Node::RESERVOIR) continue;
        const auto* reservoir = static_cast<const Reservoir*>(node);
        lineName(node->name);
        file << " ";
        number(node->elevation * network->ucf(Units::LENGTH), NUMBER_WIDTH);
        file << nameOf(reservoir->headPattern) << "\n";
    }
}

void InpFileWriter::writeTanks() {
    section("TANKS");
    const double lengthUcf = network->ucf(Units::LENGTH);
    for (const Node* node : network->nodes()) {
        if (!isWritten(node) || node->type() != Node::TANK) continue;
        const auto* tank = static_cast<const Tank*>(node);
        lineName(node->name);
        file << " ";
        number(tank->elevation * lengthUcf, NUMBER_WIDTH);
        // The file gives tank levels above the tank's bottom, while the network stores heads. With
        // an elevation of 100 and an initial head of 120, the level is 20 before the unit factor.
        number((tank->initialHead - tank->elevation) * lengthUcf, NUMBER_WIDTH);
        number((tank->minimumHead - tank->elevation) * lengthUcf, NUMBER_WIDTH);
        number((tank->maximumHead - tank->elevation) * lengthUcf, NUMBER_WIDTH);
        number(tank->diameter * lengthUcf, NUMBER_WIDTH);
        number(tank->givenMinimumVolume * network->ucf(Units::VOLUME), NUMBER_WIDTH);
        file << nameOf(tank->volumeCurve) << "\n";
    }
}

// -------------------------------------------------------------------------------------------
// Links

void InpFileWriter::writePipes() {
    section("PIPES");
    // Decides the scale of the roughness column: with a length factor of 1, a stored 0.0005 goes
    // out as 0.5 under Darcy-Weisbach, while for the other models the number is written as stored.
    const bool darcyWeisbach = network->option(Options::HEADLOSS_MODEL) == "D-W";
    const double lengthUcf = network->ucf(Units::LENGTH);
    for (const Link* link : network->links()) {
        if (!isWritten(link) || link->type() != Link::PIPE) continue;
        const auto* pipe = static_cast<const Pipe*>(link);
        lineName(link->name);
        file << " ";
        field(link->fromNode->name, NAME_WIDTH);
        field(link->toNode->name, NAME_WIDTH);
        // A length of zero or less does not just drop this pipe: it is refused and the save fails,
        // as it does for the diameter and the roughness below.
        number(pipe->length * lengthUcf, NUMBER_WIDTH, Range::POSITIVE);
        number(pipe->diameter * network->ucf(Units::DIAMETER), NUMBER_WIDTH, Range::POSITIVE);
        // Darcy-Weisbach roughness is given in thousandths of the length unit.
        number(darcyWeisbach ? pipe->roughness * lengthUcf * 1000.0 : pipe->roughness, NUMBER_WIDTH,
               Range::POSITIVE);
        number(pipe->lossCoeff, NUMBER_WIDTH, Range::NON_NEGATIVE);
        // The check valve is tested first, so a pipe that has one and is also closed shows CV
        // here; writeStatus adds the CLOSED line for it.
        if (pipe->hasCheckValve)
            file << "CV\n";
        else if (pipe->initialStatus != Link::LINK_CLOSED)
            file << "\n";
        else
            file << "CLOSED\n";
    }
}

void InpFileWriter::writePumps() {
    section("PUMPS");
    for (const Link* link : network->links()) {
        if (!isWritten(link) || link->type() != Link::PUMP) continue;
        const auto* pump = static_cast<const Pump*>(link);
        lineName(link->name);
        file << " ";
        field(link->fromNode->name, NAME_WIDTH);
        field(link->toNode->name, NAME_WIDTH);
        // The reader needs at least one keyword and value after the end nodes.
        if (!(pump->pumpCurve.horsePower > 0.0) && !isPresent(pump->pumpCurve.curve))
            refuse(InputError::TOO_FEW_ITEMS, link->name);
        if (pump->pumpCurve.horsePower > 0.0) {
            field("POWER", KEYWORD_WIDTH);
            number(pump->pumpCurve.horsePower * network->ucf(Units::POWER), NUMBER_WIDTH);
        }
        // The head curve is written whenever the pump has one: the curve form is decided again
        // when the pump is validated.
        if (isPresent(pump->pumpCurve.curve)) {
            field("HEAD", KEYWORD_WIDTH);
            field(pump->pumpCurve.curve->name, NAME_WIDTH);
        }
        // The line's own speed, never the running one: a run changes nothing that is saved.
        if (pump->lineSpeed > 0.0 && pump->lineSpeed != 1.0) {
            field("SPEED", KEYWORD_WIDTH);
            number(pump->lineSpeed, KEYWORD_WIDTH);
        }
        if (isPresent(pump->speedPattern)) {
            field("PATTERN", KEYWORD_WIDTH);
            field(pump->speedPattern->name, NAME_WIDTH);
        }
        file << "\n";
    }
}

void InpFileWriter::writeValves() {
    section("VALVES");
    for (Link* link : network->links()) {
        if (!isWritten(link) || link->type() != Link::VALVE) continue;
        auto* valve = static_cast<Valve*>(link);
        lineName(link->name);
        file << " ";
        field(link->fromNode->name, NAME_WIDTH);
        field(link->toNode->name, NAME_WIDTH);
        number(valve->diameter * network->ucf(Units::DIAMETER), NUMBER_WIDTH, Range::POSITIVE);
        field(valve->typeStr(), KEYWORD_WIDTH);
        if (valve->valveType == Valve::GPV) {
            // Not null here, because isWritten has already passed over general-purpose valves
            // without a usable curve.
            field(gpvCurve(*network, valve)->name, NAME_WIDTH);
        } else {
            // The conversion of a unit setting gives the factor that turns the stored setting
            // back into user units (1 for a throttle valve).
            const double internalPerUser = valve->convertSetting(network, 1.0);
            // If a user setting of 1 is stored as 0.5, a stored 50 goes back to 50 / 0.5 = 100. A
            // result that is infinite or not a number is written as 0 on the next line.
            const double setting = valve->initialSetting / internalPerUser;
            number(std::isfinite(setting) ? setting : 0.0, NUMBER_WIDTH);
        }
        number(valve->lossCoeff, NUMBER_WIDTH, Range::NON_NEGATIVE);
        file << "\n";
    }
}

// -------------------------------------------------------------------------------------------
// Demands, emitters, status and leakage

void InpFileWriter::writeDemands() {
    section("DEMANDS");
    const double flowUcf = network->ucf(Units::FLOW);
    for (const Node* node : network->nodes()) {
        if (!isWritten(node) || node->type() != Node::JUNCTION) continue;
        // Each demand gets its own line under the junction's name, in list order; a junction with
        // no demands gets none.
        for (const Demand& demand : static_cast<const Junction*>(node)->demands) {
            lineName(node->name);
            file << " ";
            number(demand.baseDemand * flowUcf, NUMBER_WIDTH);
            if (isPresent(demand.timePattern)) field(demand.timePattern->name, NAME_WIDTH);
            file << "\n";
        }
    }
}

void InpFileWriter::writeEmitters() {
    section("EMITTERS");
    for (const Node* node : network->nodes()) {
        if (!isWritten(node) || node->type() != Node::JUNCTION) continue;
        const Emitter* emitter = static_cast<const Junction*>(node)->emitter;
        if (!emitter) continue;
        const double exponent =
            orDefault(emitter->exponent, network->option(Options::EMITTER_EXPONENT));
        // The coefficient is a flow per pressure raised to the exponent, so the pressure factor
        // has to be raised to the same power. With a stored 2, a flow factor of 10, a pressure
        // factor of 4 and an exponent of 0.5, the scale is 2 and the result is 2 * 10 / 2 = 10.
        const double scale = std::pow(network->ucf(Units::PRESSURE), exponent);
        const double coefficient = emitter->flowCoeff * network->ucf(Units::FLOW) / scale;
        lineName(node->name);
        file << " ";
        number(coefficient, NUMBER_WIDTH);
        // The reader scales the coefficient by this power again and refuses the exponent when
        // the power is no positive number; an infinite one leaves the coefficient above at 0.
        if (!std::isfinite(scale) || !(scale > 0.0))
            refuse(InputError::INVALID_NUMBER,
                   node->name + " " + TextUtilities::numberText(exponent));
        // The exponent is written even when it came from the option, so the coefficient always
        // stands beside the exponent it was scaled with.
        number(exponent, NUMBER_WIDTH);
        if (isPresent(emitter->timePattern)) field(emitter->timePattern->name, NAME_WIDTH);
        file << "\n";
    }
}

void InpFileWriter::writeStatus() {
    section("STATUS");
    for (const Link* link : network->links()) {
        if (!isWritten(link)) continue;
        switch (link->type()) {
        case Link::PIPE:
            // The pipe line has room for one status word and the check valve takes it.
            if (static_cast<const Pipe*>(link)->hasCheckValve &&
                link->initialStatus == Link::LINK_CLOSED) {
                lineName(link->name);
                file << "  CLOSED\n";
            }
            break;
        case Link::PUMP:
            if (link->initialSetting == 0.0 || link->initialStatus == Link::LINK_CLOSED) {
                lineName(link->name);
                file << "  CLOSED\n";
            } else if (link->initialSetting > 0.0 &&
                       link->initialSetting != static_cast<const Pump*>(link)->lineSpeed) {
                // A starting speed other than the pump line's SPEED holds over it.
                lineName(link->name);
                file << " " << numberText(link->initialSetting) << "\n";
            }
            break;
        case Link::VALVE:
            if (link->initialStatus == Link::LINK_OPEN ||
                link->initialStatus == Link::LINK_CLOSED) {
                lineName(link->name);
                file << " " << (link->initialStatus == Link::LINK_OPEN ? "OPEN" : "CLOSED") << "\n";
            }
            break;
        default: break;
        }
    }
}

void InpFileWriter::writeLeakage() {
    section("LEAKAGE");
    const double option1 = network->option(Options::LEAKAGE_COEFF1);
    const double option2 = network->option(Options::LEAKAGE_COEFF2);
    for (const Link* link : network->links()) {
        if (!isWritten(link) || link->type() != Link::PIPE) continue;
        const auto* pipe = static_cast<const Pipe*>(link);
        const double c1 = orDefault(pipe->leakCoeff1, option1);
        const double c2 = orDefault(pipe->leakCoeff2, option2);
        // A pipe that matches both options is left out. When one coefficient differs, both are
        // written: with options 0.1 and 1, a pipe holding 0.2 and an unset second value gets 0.2
        // and 1.
        if (c1 == option1 && c2 == option2) continue;
        lineName(link->name);
        file << " ";
        number(c1, NUMBER_WIDTH);
        number(c2, NUMBER_WIDTH);
        file << "\n";
    }
}

// -------------------------------------------------------------------------------------------
// Patterns, curves and controls

void InpFileWriter::writePatterns() {
    section("PATTERNS");
    using TextUtilities::secondsToTimeText;
    for (const Pattern* pattern : network->patterns()) {
        if (!isPresent(pattern)) continue;
        if (pattern->type == Pattern::FIXED_PATTERN) {
            lineName(pattern->name);
            file << " FIXED ";
            if (pattern->interval > 0) file << secondsToTimeText(pattern->interval);
            for (int i = 0; i < pattern->size(); ++i) {
                if (i % FACTORS_PER_LINE == 0) {
                    file << "\n";
                    lineName(pattern->name);
                    file << "  ";
                }
                number(pattern->factors[static_cast<std::size_t>(i)], NUMBER_WIDTH);
            }
            file << "\n";
        } else {
            const auto* variable = static_cast<const VariablePattern*>(pattern);
            lineName(pattern->name);
            file << " VARIABLE ";
            const int entries = std::min(variable->timeCount(), variable->size());
            for (int i = 0; i < entries; ++i) {
                file << "\n";
                lineName(pattern->name);
                file << "  ";
                const int time = variable->times[static_cast<std::size_t>(i)];
                if (time < 0)
                    refuse(InputError::INVALID_TIME, currentName + " " + std::to_string(time));
                field(secondsToTimeText(time), NUMBER_WIDTH);
                file << numberText(variable->factors[static_cast<std::size_t>(i)]) << "\n";
            }
            file << "\n";
        }
    }
}

void InpFileWriter::writeCurves() {
    section("CURVES");
    for (const Curve* curve : network->curves()) {
        if (!isPresent(curve)) continue;
        // The type word has a line of its own ahead of the points. A curve of type UNKNOWN gets
        // only its points.
        if (curve->type > Curve::UNKNOWN && curve->type <= Curve::HEADLOSS) {
            lineName(curve->name);
            file << "  " << curveTypeWords[curve->type] << "\n";
        }
        // The smaller of the two counts keeps the loop inside both coordinate lists.
        const int points = std::min(curve->size(), static_cast<int>(curve->y.size()));
        for (int i = 0; i < points; ++i) {
            lineName(curve->name);
            file << "  ";
            number(curve->x[static_cast<std::size_t>(i)], NUMBER_WIDTH);
            number(curve->y[static_cast<std::size_t>(i)], NUMBER_WIDTH);
            file << "\n";
        }
    }
}

void InpFileWriter::writeControls() {
    section("CONTROLS");
    for (Control* control : network->controls()) {
        if (!isPresent(control) || !isWritten(control->link)) continue;
        // A control without a node is complete as it is; one whose node is gone would name
        // something the file does not define.
        if (control->node && !isWritten(control->node)) continue;
        // A control that can no longer act has no text; it is left out whole.
        const std::string text = control->toString(*network);
        if (!text.empty()) file << text << "\n";
    }
}

// -------------------------------------------------------------------------------------------
// Energy, quality and reactions

void InpFileWriter::writeEnergy() {
    section("ENERGY");
    // The options common to all pumps come first, followed by lines only for pumps that have an
    // efficiency curve, price or price pattern of their own.
    file << network->options.energyOptionsText(network);
    for (const Link* link : network->links()) {
        if (!isWritten(link) || link->type() != Link::PUMP) continue;
        const auto* pump = static_cast<const Pump*>(link);
        if (isPresent(pump->efficCurve))
            file << "PUMP  " << link->name << "  EFFIC  " << pump->efficCurve->name << "\n";
        if (pump->costPerKwh > 0.0)
            file << "PUMP  " << link->name << "  PRICE  " << numberText(pump->costPerKwh) << "\n";
        if (isPresent(pump->costPattern))
            file << "PUMP  " << link->name << "  PATTERN  " << pump->costPattern->name << "\n";
    }
}

void InpFileWriter::writeQuality() {
    section("QUALITY");
    for (const Node* node : network->nodes()) {
        // The negated test leaves out zero, negative and NaN values alike.
        if (!isWritten(node) || !(node->initialQuality > 0.0)) continue;
        lineName(node->name);
        file << " ";
        number(node->initialQuality * network->ucf(Units::CONCEN), NUMBER_WIDTH);
        file << "\n";
    }
}

void InpFileWriter::writeSources() {
    section("SOURCES");
    for (const Node* node : network->nodes()) {
        if (!isWritten(node) || !node->qualSource) continue;
        const QualSource* source = node->qualSource;
        // The type is used as an index into the word table below, so a code outside it must be
        // passed over first.
        if (source->type < QualSource::CONCEN || source->type > QualSource::SETPOINT) continue;
        // Every source is kept, whatever its strength: the reader accepts any.
        lineName(node->name);
        file << " ";
        field(QualSource::SourceTypeWords[source->type], NUMBER_WIDTH);
        number(source->baseStrength, NUMBER_WIDTH);
        file << nameOf(source->pattern) << "\n";
    }
}

void InpFileWriter::writeMixing() {
    section("MIXING");
    for (const Node* node : network->nodes()) {
        if (!isWritten(node) || node->type() != Node::TANK) continue;
        const TankMixing& mixing = static_cast<const Tank*>(node)->mixing;
        // A code outside the known models falls back to MIX1, so each tank still gets a line and
        // the table index stays valid.
        const int model = (mixing.model >= TankMixing::MIX1 && mixing.model <= TankMixing::LIFO)
                              ? mixing.model
                              : TankMixing::MIX1;
        lineName(node->name);
        file << " ";
        field(mixingModelWords[model], NUMBER_WIDTH);
        // Written for every model, so a fraction out of range stops the save whichever model the
        // tank uses.
        file << numberText(mixing.mixingFraction, Range::FRACTION) << "\n";
    }
}

void InpFileWriter::writeReactions() {
    section("REACTIONS");
    file << network->options.reactionOptionsText();
    const double bulk = network->option(Options::BULK_COEFF);
    const double wall = network->option(Options::WALL_COEFF);
    for (const Link* link : network->links()) {
        if (!isWritten(link) || link->type() != Link::PIPE) continue;
        const auto* pipe = static_cast<const Pipe*>(link);
        // A coefficient left out means the option's value.
        if (pipe->bulkCoeff != UNSET_VALUE && pipe->bulkCoeff != bulk) {
            // The keyword comes before the name in this section, but lineName still runs ahead of
            // numberText, so a refused coefficient is reported under the right pipe.
            file << "BULK      ";
            lineName(link->name);
            file << " " << numberText(pipe->bulkCoeff) << "\n";
        }
        if (pipe->wallCoeff != UNSET_VALUE && pipe->wallCoeff != wall) {
            file << "WALL      ";
            lineName(link->name);
            file << " " << numberText(pipe->wallCoeff) << "\n";
        }
    }
    for (const Node* node : network->nodes()) {
        if (!isWritten(node) || node->type() != Node::TANK) continue;
        const double coefficient = static_cast<const Tank*>(node)->bulkCoeff;
        // Tanks are measured against the same bulk option as pipes: with an option of -0.5, a tank
        // at -0.5 gets no line and one at -0.3 does.
        if (coefficient == UNSET_VALUE || coefficient == bulk) continue;
        file << "TANK      ";
        lineName(node->name);
        file << " " << numberText(coefficient) << "\n";
    }
}

// -------------------------------------------------------------------------------------------
// Options

void InpFileWriter::writeOptions() {
    section("OPTIONS");
    Options& options = network->options;
    // Options formats its own groups of lines; empty lines between the groups do no harm, since
    // the reader passes over them.
    file << options.hydraulicOptionsText() << "\n"
         << options.demandOptionsText() << "\n"
         << options.qualityOptionsText();
}

void InpFileWriter::writeTimes() {
    section("TIMES");
    file << network->options.timeOptionsText();
}

void InpFileWriter::writeReport() {
    section("REPORT");
    file << network->options.reportOptionsText();
}

void InpFileWriter::writeCoordinates() {
    section("COORDINATES");
    for (const Node* node : network->nodes()) {
        if (!isWritten(node)) continue;
        lineName(node->name);
        file << " " << numberText(node->x) << " " << numberText(node->y) << "\n";
    }
}

// -------------------------------------------------------------------------------------------
// Regions

void InpFileWriter::writeRegions() {
    section("REGION");
    for (const Region* region : network->regions()) {
        if (!isPresent(region)) continue;
        lineName(region->name);
        file << "\t\t" << region->typeName() << "\n";
    }
}

void InpFileWriter::writeBounds() {
    section("BOUND");
    // One vector serves all regions, so getBound has to replace its contents; points left from one
    // region would be written under the next one's name.
    std::vector<Point> points;
    for (const Region* region : network->regions()) {
        if (!isPresent(region) || !region->getBound(points)) continue;
        for (const Point& point : points) {
            lineName(region->name);
            file << " " << numberText(point.x) << " " << numberText(point.y) << "\n";
        }
    }
}

void InpFileWriter::writeNodesOfRegions() {
    section("DATA_NODE_OF_REGION");
    // A set of pointers is walked in an order that can change from run to run, hence the sorted
    // copy below. As with the bounds, getNodes must replace what the set held before.
    std::unordered_set<Node*> members;
    for (const Region* region : network->regions()) {
        if (!isPresent(region) || !region->getNodes(members)) continue;
        // In node-list order, so that the same network always gives the same file.
        std::vector<const Node*> ordered;
        for (const Node* node : members)
            if (isWritten(node)) ordered.push_back(node);
        std::sort(ordered.begin(), ordered.end(),
                  [](const Node* a, const Node* b) { return a->index < b->index; });
        for (const Node* node : ordered) {
            lineName(region->name);
            file << "\t\t" << node->name << "\t\n";
        }
    }
}

void InpFileWriter::writeDistricts() {
    section("DMA");
    for (const Region* region : network->regions()) {
        if (!isPresent(region) || region->type() != Region::DISTRICT_METERING) continue;
        // The type test above is what makes this cast valid. A district without a present parent
        // gets no line here but keeps its line in the REGION section.
        const auto* parent = static_cast<const DistrictMeteringArea*>(region)->parent();
        if (!isPresent(parent)) continue;
        lineName(region->name);
        file << "\t\t" << parent->name << "\n";
    }
}

void InpFileWriter::writeVirtualDistricts() {
    section("VD");
    for (const Region* region : network->regions()) {
        if (!isPresent(region) || region->type() != Region::VIRTUAL) continue;
        const Node* centre = static_cast<const VirtualDistrict*>(region)->center();
        if (!isWritten(centre)) continue;
        lineName(region->name);
        file << "\t\t" << centre->name << "\n";
    }
}

void InpFileWriter::writeServiceAreas() {
    section("SA");
    for (const Region* region : network->regions()) {
        if (!isPresent(region) || region->type() != Region::SERVICE) continue;
        const Node* source = static_cast<const ServiceArea*>(region)->source();
        if (!isWritten(source)) continue;
        lineName(region->name);
        file << "\t\t" << source->name << "\n";
    }
}

// Reading the member lines above links each member to its region (the last region of a kind
// wins) and appends each service area to its members' lists; the lines here then set the links
// as they stand. A node without a link of a kind of its own is written with the one the member
// lines will give it, and its service areas in the order they will have, so that the file reads
// back to the regions and links that write it again the same. A supply fraction is written
// only where the node holds one.
void InpFileWriter::writeRegionsOfNodes() {
    section("DATA_REGION_OF_NODE");
    constexpr int KINDS = 4; // the kinds with one link per node: WDA, DMA, PMA and VD
    std::unordered_map<const Node*, std::array<const Region*, KINDS>> linkedByMembers;
    std::unordered_map<const Node*, std::vector<const ServiceArea*>> areasByMembers;
    std::unordered_set<Node*> members;
    for (const Region* region : network->regions()) {
        if (!isPresent(region) || !region->getNodes(members)) continue;
        for (const Node* node : members) {
            if (!isWritten(node)) continue;
            if (region->type() == Region::SERVICE)
                areasByMembers[node].push_back(static_cast<const ServiceArea*>(region));
            else
                linkedByMembers[node][region->type()] = region;
        }
    }
    for (const Node* node : network->nodes()) {
        if (!isWritten(node)) continue;
        const Region* own[KINDS] = {node->waterDistributionArea, node->districtMeteringArea,
                                    node->pressureManagementArea, node->virtualDistrict};
        const auto given = linkedByMembers.find(node);
        for (int kind = 0; kind < KINDS; ++kind) {
            const Region* region = own[kind];
            if (!isPresent(region))
                region = given == linkedByMembers.end() ? nullptr : given->second[kind];
            if (!region) continue;
            lineName(node->name);
            file << "\t\t" << region->name << "\n";
        }
        std::vector<const ServiceArea*> areas;
        const auto listed = areasByMembers.find(node);
        if (listed != areasByMembers.end()) areas = listed->second;
        for (const ServiceArea* area : node->serviceAreas)
            if (isPresent(area) && std::find(areas.begin(), areas.end(), area) == areas.end())
                areas.push_back(area);
        for (const ServiceArea* area : areas) {
            lineName(node->name);
            file << "\t\t" << area->name;
            const Node* source = area->source();
            const auto found = isWritten(source)
                                   ? node->supplyFractions.find(const_cast<Node*>(source))
                                   : node->supplyFractions.end();
            if (found != node->supplyFractions.end())
                file << "\t" << source->name << "\t" << numberText(found->second);
            file << "\n";
        }
    }
}
