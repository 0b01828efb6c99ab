/*
 * Supplies the state handling and default behaviour shared by pipes, pumps and valves. A run
 * begins with initialize, which copies the initial status and setting into the current ones; the
 * virtual methods here are mostly neutral answers that a derived link replaces where it has
 * something to say. Stored results are read through one bounds-checked lookup that the result
 * getters share. Small helpers compute the Reynolds number, the minor-loss factor and log text.
 */
#include "Link.h"

#include <cmath>

#include "Constants.h"
#include "EpsResultStore.h"
#include "Node.h"
#include "Pipe.h"
#include "Pump.h"
#include "Valve.h"

// The order must follow LinkStatus, whose values index this table.
const char* const Link::statusWords[4] = {"CLOSED", "OPEN", "ACTIVE", "TEMP_CLOSED"};

Link::Link(const std::string& name) : Element(name) {}

// The result records belong to the result store; only the list of pointers goes.
Link::~Link() = default;

Link* Link::create(int type, const std::string& name, MemPool* pool) {
    switch (type) {
    case PIPE: return createInPool<Pipe>(pool, name);
    case PUMP: return createInPool<Pump>(pool, name);
    case VALVE: return createInPool<Valve>(pool, name);
    default: return nullptr;
    }
}

bool Link::refersTo(Element* other) {
    if (!other || other == this) return false;
    return other == fromNode || other == toNode;
}

// By default a setting has no units to convert and passes through unchanged.
double Link::convertSetting(Network*, double value) { return value; }

void Link::validate(Network*) {}

bool Link::isReactive() const { return false; }

// Setting and status are in place before setInitFlow runs, so an override can rely on them. With
// initFlows false the flow left by the previous solution is kept as the starting point.
void Link::initialize(bool initFlows) {
    setting = initialSetting;
    status = initialStatus;
    leakage = 0.0;
    if (!initFlows) return;
    if (initialStatus == LINK_CLOSED)
        flow = CLOSED_FLOW;
    else
        setInitFlow();
}

void Link::setInitFlow() {}
void Link::setInitStatus(int) {}
void Link::setInitSetting(double) {}
void Link::setResistance(Network*) {}
double Link::getVelocity() const { return 0.0; }
double Link::getReynolds(double, double) const { return 0.0; }
double Link::getResistance() const { return 0.0; }
// The base returns the total head loss, not a loss per unit of length.
double Link::getUnitHeadLoss() const { return headLoss; }
double Link::getSetting(Network*) const { return setting; }
double Link::updateEnergyUsage(Network*, int) { return 0.0; }
bool Link::canLeak() const { return false; }

// The slope is written even though nothing leaks, so the caller never reads an unset value.
double Link::findLeakage(Network*, double, double& slope) {
    slope = 0.0;
    return 0.0;
}

bool Link::isPRV() const { return false; }
bool Link::isPSV() const { return false; }
bool Link::isConstHP() const { return false; }
void Link::updateStatus(double, double, double) {}

// False tells a control that nothing would change, whether or not makeChange is set.
bool Link::changeStatus(int, bool, const std::string&, std::ostream&) { return false; }
bool Link::changeSetting(double, bool, const std::string&, std::ostream&) { return false; }

void Link::warnReversedFlow(Network*, double) {}
void Link::applyControlPattern(std::ostream&) {}
double Link::getVolume() const { return 0.0; }

namespace {

// A status outside the four codes (possible only through direct edits) shows as its number
// rather than reading past the word table.
std::string statusWord(int status) {
    if (status >= Link::LINK_CLOSED && status <= Link::TEMP_CLOSED)
        return Link::statusWords[status];
    return std::to_string(status);
}

} // namespace

// The new status is read from the link itself, so call this after the status has been assigned and
// pass in the one it replaced.
std::string Link::statusChangeText(int oldStatus) const {
    return "    " + typeStr() + " " + name + " status changed from " + statusWord(oldStatus) +
           " to " + statusWord(status);
}

// The negative test comes before the cast to an unsigned type; the default index of -1 therefore
// means no record, as does any index past the last stored period.
const LinkEpsRecord* Link::currentResult() const {
    if (resultIndex < 0 || static_cast<std::size_t>(resultIndex) >= results.size()) return nullptr;
    return results[static_cast<std::size_t>(resultIndex)];
}

double Link::resultFlow() const {
    const LinkEpsRecord* record = currentResult();
    return record ? record->flow : 0.0;
}

double Link::resultLeakage() const {
    const LinkEpsRecord* record = currentResult();
    return record ? record->leakage : 0.0;
}

double Link::resultHeadLoss() const {
    const LinkEpsRecord* record = currentResult();
    return record ? record->headLoss : 0.0;
}

double Link::resultQuality() const {
    const LinkEpsRecord* record = currentResult();
    return record ? record->quality : 0.0;
}

// The fallback 0 equals LINK_CLOSED, so a missing period cannot be told from a closed link by this
// value alone.
int Link::resultStatus() const {
    const LinkEpsRecord* record = currentResult();
    return record ? record->status : 0;
}

// Velocity times diameter over viscosity, using the flow's magnitude so that direction does not
// matter. A 1 ft bore carrying 0.785 cfs has a velocity of about 1 ft/s; at a viscosity of 1e-5
// ft^2/s the result is about 100000.
double Link::reynoldsNumber(double q, double viscosity) const {
    const double a = area();
    if (a <= 0.0 || viscosity <= 0.0) return 0.0;
    return std::fabs(q) / a * diameter / viscosity;
}

double Link::minorLossFactor(double k, double diameter) {
    // A fitting without a bore lets nothing through: it gets the largest resistance the solver
    // works with instead of an infinite factor.
    if (diameter <= 0.0) return k > 0.0 ? 1e8 : 0.0;
    // The fourth power makes the bore dominate: k = 2 at 0.5 ft gives 0.05034 / 0.0625, about
    // 0.805, and halving the diameter multiplies the factor by 16.
    return 0.02517 * k / std::pow(diameter, 4);
}

void Link::logChange(std::ostream& log, const std::string& reason) { log << "\n    " << reason; }
