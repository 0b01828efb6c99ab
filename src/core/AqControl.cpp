/*
 * Tests Python's arguments before they reach an engine control, then leaves the work to the
 * engine. The calls that take a network get it through engineOf, which turns a null into an error
 * naming the Python operation. setProperties tests the values in user units, takes a snapshot of
 * the record, lets the engine convert and store the definition, and then tests what was stored; if
 * a value became infinite there, the snapshot is put back.
 */
#include "AqControl.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "AqLink.h"
#include "AqNetwork.h"
#include "AqNode.h"
#include "Control.h"
#include "Network.h"
#include "Node.h"
#include "TextUtilities.h"

namespace AqNetwork {

namespace {

// What setProperties changes, so that a refused definition leaves the control as it was.
struct Definition {
    int32_t type;
    ::Link* link;
    int32_t status;
    double setting;
    ::Node* node;
    double level;
    double volume;
    int32_t levelType;
    int32_t time;
};

// The initialiser goes by position, so its order must match the members of Definition, and restore
// must copy the same nine; a member left out of either would survive a refused definition.
Definition definitionOf(const ::Control& c) {
    return {c.type, c.link, c.status, c.setting, c.node, c.level, c.volume, c.levelType, c.time};
}

void restore(::Control& c, const Definition& d) {
    c.type = d.type;
    c.link = d.link;
    c.status = d.status;
    c.setting = d.setting;
    c.node = d.node;
    c.level = d.level;
    c.volume = d.volume;
    c.levelType = d.levelType;
    c.time = d.time;
}

::Network& engineOf(AqNetwork* network, const char* operation) {
    if (!network)
        throw std::invalid_argument(std::string(operation) + " needs the network, not None");
    return *network->network();
}

} // namespace

AqControl::AqControl(::Control* control) : AqElement(control) {}

::Control* AqControl::engineControl() const { return engineAs<::Control>(); }

int AqControl::type() const {
    // Code 4 passes through although ControlType ends at 3; -1 and 7 both read as 5.
    const int code = engineControl()->type;
    return code >= 0 && code <= 4 ? code : 5;
}

// The wrapper is tested before the network, here and in timeToActive and apply: a stale control
// raises StaleObjectError even when the network is null too.
std::string AqControl::toString(AqNetwork* network) {
    ::Control* control = engineControl();
    return control->toString(engineOf(network, "to_string"));
}

bool AqControl::applyPressureControls(AqNetwork* network) {
    return ::Control::applyPressureControls(engineOf(network, "apply_pressure_controls"));
}

int AqControl::timeToActive(AqNetwork* network, int t, int timeOfDay) {
    ::Control* control = engineControl();
    return control->timeToActive(engineOf(network, "time_to_active"), t, timeOfDay);
}

void AqControl::apply(AqNetwork* network, int t, int timeOfDay) {
    ::Control* control = engineControl();
    control->apply(engineOf(network, "apply"), t, timeOfDay);
}

void AqControl::setProperties(int controlType, AqLink* link, int status, double setting,
                              AqNode* node, double level, int levelType, int time) {
    ::Control* control = engineControl();
    // ANY still refuses NaN and infinities. Only the user's numbers are tested here; the
    // conversion can overflow later, hence the second test on the stored values.
    checked(setting, TextUtilities::Range::ANY, "setting");
    checked(level, TextUtilities::Range::ANY, "level");
    if (!link) throw std::invalid_argument("a control needs the link it acts on, not None");
    requireSameNetwork(*link);
    const bool levelControl = controlType == TANK_LEVEL || controlType == PRESSURE_LEVEL;
    // The input file has no negative times.
    if (!levelControl && time < 0)
        throw std::invalid_argument("time " + std::to_string(time) + " of '" + name() +
                                    "' is not a time of 0 or more");
    // The node is required for level controls only, and their time is passed on without a range
    // test.
    if (levelControl) {
        if (!node)
            throw std::invalid_argument("a level control needs the node it watches, not None");
        // Any other level type makes a control that silently never fires.
        if (levelType != LOW_LEVEL && levelType != HI_LEVEL)
            throw std::invalid_argument("level type " + std::to_string(levelType) +
                                        " is neither LOW_LEVEL nor HI_LEVEL");
    }
    // A timed control may be given a node as well, and it too must belong to this network and not
    // be stale.
    if (node) requireSameNetwork(*node);
    ::Node* engineNode = node ? node->engineNode() : nullptr;
    // Relies on the null test above: a tank-level control cannot get here without a node, so
    // engineNode can be dereferenced.
    if (controlType == TANK_LEVEL && engineNode->type() != ::Node::TANK)
        throw std::invalid_argument("a tank-level control needs a tank, and '" + node->name() +
                                    "' is not one");

    ::Network* network = ownerNetwork();
    if (!network) throw std::logic_error("control '" + name() + "' has no network");
    // Has to come after the argument tests and before the engine call, which overwrites the
    // record.
    const Definition before = definitionOf(*control);
    if (!control->setProperties(*network, controlType, link->engineLink(), status, setting,
                                engineNode, level, levelType, time))
        throw std::invalid_argument("control type " + std::to_string(controlType) + " or status " +
                                    std::to_string(status) + " is not one the engine accepts");
    // The reader refuses a control line whose level or setting becomes infinite in internal
    // units (a level of 1e308 m is a head past the largest double in feet); such a definition
    // could be saved but not read back, so the one before is kept.
    if (!std::isfinite(control->level) || !std::isfinite(control->volume) ||
        !std::isfinite(control->setting)) {
        restore(*control, before);
        // The message quotes the level and setting as the caller gave them, not the converted
        // values.
        throw std::invalid_argument("level " + TextUtilities::numberText(level) + " or setting " +
                                    TextUtilities::numberText(setting) + " of '" + name() +
                                    "' is not one an input file can hold in internal units");
    }
}

} // namespace AqNetwork
