/*
 * Passes the settings of one engine network to and from Python. Each query or set first turns its
 * selector into the engine's code, which throws for an unknown one, and then fetches the network
 * through engine(), which throws once the view is detached. A bad selector on a detached view is
 * therefore reported as a bad selector. The two integer setters also record the units before they
 * write, so that changeUnits can carry the change through the network or report why it is refused.
 */
#include "AqOptions.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "AqElement.h"
#include "AqNetwork.h"
#include "Network.h"
#include "TextUtilities.h"
#include "Units.h"

namespace AqNetwork {

namespace {

// These checks compare the lengths of the lists, not the order inside them. TRACE_NODE_NAME is 14,
// so the engine's count must be 15. An option added in the middle of one enumeration has to go to
// the same place in the other, because codes are converted by plain casts.
static_assert(static_cast<int>(AqOptions::TRACE_NODE_NAME) + 1 ==
                  static_cast<int>(Options::MAX_STRING_OPTIONS),
              "text option codes differ");
static_assert(static_cast<int>(AqOptions::REPORT_LINKS) + 1 ==
                  static_cast<int>(Options::MAX_INDEX_OPTIONS),
              "integer option codes differ");
static_assert(static_cast<int>(AqOptions::PUMP_EFFICIENCY) + 1 ==
                  static_cast<int>(Options::MAX_VALUE_OPTIONS),
              "real option codes differ");
static_assert(static_cast<int>(AqOptions::REPORT_STATISTIC) + 1 ==
                  static_cast<int>(Options::MAX_TIME_OPTIONS),
              "time option codes differ");
static_assert(static_cast<int>(AqOptions::FlowUnits::CMD) == static_cast<int>(Options::CMD),
              "flow unit codes differ");

// Returns the code unchanged when it lies in 0 to count - 1. With a count of 15, codes 0 to 14
// pass, while -1 and 15 throw with the number in the message.
template <typename Code> Code checked(Code code, int count, const char* what) {
    const int value = static_cast<int>(code);
    if (value < 0 || value >= count)
        throw std::invalid_argument(std::string("unknown ") + what + " code " +
                                    std::to_string(value));
    return code;
}

// The cast relies on equal numbering on both sides, so it is made only after the range check.
Options::StringOption engineCode(AqOptions::StringOption o) {
    return static_cast<Options::StringOption>(
        checked(o, Options::MAX_STRING_OPTIONS, "string option"));
}
Options::IndexOption engineCode(AqOptions::IndexOption o) {
    return static_cast<Options::IndexOption>(
        checked(o, Options::MAX_INDEX_OPTIONS, "index option"));
}
Options::ValueOption engineCode(AqOptions::ValueOption o) {
    return static_cast<Options::ValueOption>(
        checked(o, Options::MAX_VALUE_OPTIONS, "value option"));
}
Options::TimeOption engineCode(AqOptions::TimeOption o) {
    return static_cast<Options::TimeOption>(checked(o, Options::MAX_TIME_OPTIONS, "time option"));
}

// Both integer setters use this test to decide whether a write must be followed by changeUnits.
bool isUnitOption(AqOptions::IndexOption o) {
    return o == AqOptions::UNIT_SYSTEM || o == AqOptions::FLOW_UNITS ||
           o == AqOptions::PRESSURE_UNITS;
}

// How many codes a unit option has. A code outside them would give units that no input file
// can name, so a saved network could not be read back in the units it was written in.
int unitCodeCount(AqOptions::IndexOption o) {
    // The counts match the enumerations in the header, so a unit added there needs its count
    // raised here. The default of 0 would refuse any value, but the caller asks only about unit
    // options.
    switch (o) {
    case AqOptions::UNIT_SYSTEM: return 2;
    case AqOptions::FLOW_UNITS: return 10;
    case AqOptions::PRESSURE_UNITS: return 3;
    default: return 0;
    }
}

// The unit options of `network` changed from `before`: the factors follow, and the curves are
// rescaled, unless that would give a curve two scales.
void changeUnits(::Network* network, const ::Network::UnitChoice& before) {
    // The new code is already stored when this runs, which is why the old choice has to be passed
    // in. On failure the engine's explanation becomes the exception text.
    std::string refusal;
    if (!network->changeUnits(before, &refusal)) throw std::invalid_argument(refusal);
}

} // namespace

::Network* AqOptions::engine() const {
    // The pointer becomes null in detach(), so every access goes through this function instead of
    // using the member directly.
    if (!network)
        throw StaleObjectError("these options are no longer valid: their network was cleared "
                               "or loaded again; call project.network() for the current one");
    return network;
}

int AqOptions::getFlowUnits() const { return engine()->options.indexOption(Options::FLOW_UNITS); }

int AqOptions::getPressureUnits() const {
    return engine()->options.indexOption(Options::PRESSURE_UNITS);
}

std::string AqOptions::query(StringOption option) const {
    const Options::StringOption code = engineCode(option);
    // Text is asked of the network itself, whereas the other three queries read its options.
    return engine()->stringOption(code);
}

int AqOptions::query(IndexOption option) const {
    const Options::IndexOption code = engineCode(option);
    return engine()->options.indexOption(code);
}

double AqOptions::query(ValueOption option) const {
    const Options::ValueOption code = engineCode(option);
    return engine()->options.valueOption(code);
}

int AqOptions::query(TimeOption option) const {
    const Options::TimeOption code = engineCode(option);
    return engine()->options.timeOption(code);
}

int AqOptions::set(StringOption option, const std::string& text) {
    const Options::StringOption code = engineCode(option);
    return engine()->options.setStringOption(code, text);
}

int AqOptions::set(IndexOption option, const std::string& text, const AqNetwork* names) {
    const Options::IndexOption code = engineCode(option);
    ::Network* net = engine();
    ::Network* resolver = names ? names->network() : nullptr;
    // Must be taken before the write below, which overwrites the codes that changeUnits needs for
    // comparison.
    const ::Network::UnitChoice before = net->unitChoice();
    const int result = net->options.setIndexOptionByText(code, text, resolver);
    // Refused text left the option as it was, so there is no unit change to carry through and the
    // error number is simply returned.
    if (result == 0 && isUnitOption(option)) changeUnits(net, before);
    return result;
}

void AqOptions::set(IndexOption option, int value) {
    const Options::IndexOption code = engineCode(option);
    ::Network* net = engine();
    // Tested before anything is stored. For FLOW_UNITS the count is 10, so 9 (CMD) is accepted and
    // 10 throws with the old units still in place.
    if (isUnitOption(option) && (value < 0 || value >= unitCodeCount(option)))
        throw std::invalid_argument("unknown unit code " + std::to_string(value));
    // The input file takes a positive count of trials only.
    if (code == Options::MAX_TRIALS && value <= 0)
        throw std::invalid_argument("maximum trials " + std::to_string(value) +
                                    " is not a positive count");
    // The old units are recorded while the options still hold them; after the next line they could
    // no longer be read back.
    const ::Network::UnitChoice before = net->unitChoice();
    net->options.setIndexOption(code, value);
    if (isUnitOption(option)) changeUnits(net, before);
}

void AqOptions::set(ValueOption option, double value) {
    const Options::ValueOption code = engineCode(option);
    ::Network* net = engine();
    // An option without a keyword is named by its number in error messages, as in "value option
    // 7".
    const std::string keyword = Options::valueOptionKeywords[code];
    const std::string what = keyword.empty() ? "value option " + std::to_string(code) : keyword;
    checkedNumber(value, Options::valueRange(code), what);
    // A load gives these to every junction without its own, in internal units; a value that
    // overflows there would not load again.
    if ((code == Options::MINIMUM_PRESSURE || code == Options::SERVICE_PRESSURE) &&
        !std::isfinite(value / net->ucf(Units::PRESSURE)))
        throw std::invalid_argument(what + " cannot be " + TextUtilities::numberText(value) +
                                    ": it is out of range in internal units");
    // The number is stored as it was given. The division by the pressure factor above is only a
    // trial for overflow, and its result is not kept.
    net->options.setValueOption(code, value);
}

// REPORT_STATISTIC takes this path too, so the same lower limit of 0 applies to it.
void AqOptions::set(TimeOption option, int seconds) {
    const Options::TimeOption code = engineCode(option);
    ::Network* net = engine();
    // The input file has no negative times.
    if (seconds < 0)
        throw std::invalid_argument(std::string(Options::timeOptionKeywords[code]) + " " +
                                    std::to_string(seconds) + " is not a time of 0 or more");
    net->options.setTimeOption(code, seconds);
}

void AqOptions::setReportFieldOption(int kind, int field, int enabled, int precision, double lower,
                                     double upper) {
    // A detached view throws here before the engine's table is touched.
    engine()->options.setReportFieldOption(kind, field, enabled, precision, lower, upper);
}

} // namespace AqNetwork
