#include "Control.h"

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

#include "Link.h"
#include "MemPool.h"
#include "Network.h"
#include "Node.h"
#include "Tank.h"
#include "TextUtilities.h"
#include "Units.h"
#include "Valve.h"

namespace {

constexpr int SECONDS_PER_DAY = 86400;

Tank* asTank(Node* node) {
    return node && node->type() == Node::TANK ? static_cast<Tank*>(node) : nullptr;
}

} // namespace

Control::Control(int controlType, const std::string& name) : Element(name), type(controlType) {}

Control::~Control() = default;

Control* Control::create(int controlType, const std::string& name, MemPool* pool) {
    if (controlType < TANK_LEVEL || controlType > TIME_OF_DAY) return nullptr;
    return createInPool<Control>(pool, controlType, name);
}

// ---------------------------------------------------------------------------------------------
// Definition and unit conversion

bool Control::setProperties(int controlType, Link* link, int status, double setting, Node* node,
                            double level, int levelType, int time) {
    if (controlType < TANK_LEVEL || controlType > TIME_OF_DAY) return false;
    if (status < CLOSED_STATUS || status > SETTING_STATUS) return false;
    // The condition compares the tank's volume, which only a tank has.
    if (controlType == TANK_LEVEL && node && node->type() != Node::TANK) return false;

    type = controlType;
    this->link = link;
    if (status == SETTING_STATUS)
        this->setting = setting;
    else
        this->status = status;
    this->node = node;
    this->level = level;
    this->levelType = levelType;
    this->time = time;
    return true;
}

bool Control::setProperties(Network& network, int controlType, Link* link, int status,
                            double setting, Node* node, double level, int levelType, int time) {
    if (!setProperties(controlType, link, status, setting, node, level, levelType, time))
        return false;
    convertLevel(network);
    // Only a setting just given is in user units; a kept one is converted already.
    if (status == SETTING_STATUS && link) this->setting = link->convertSetting(&network, setting);
    return true;
}

void Control::convertUnits(Network* network) {
    convertLevel(*network);
    if (link) setting = link->convertSetting(network, setting);
}

void Control::convertLevel(Network& network) {
    if (!node) return;
    if (type == TANK_LEVEL) {
        level = level / network.ucf(Units::LENGTH) + node->elevation;
        if (Tank* tank = asTank(node)) volume = tank->findVolume(level);
    } else if (type == PRESSURE_LEVEL) {
        level = level / network.ucf(Units::PRESSURE) + node->elevation;
    }
}

// ---------------------------------------------------------------------------------------------
// Evaluation

bool Control::activate(bool makeChange, std::ostream& log) {
    if (!canAct()) return false;
    // Most calls change nothing (a test of what would happen, or a level control that keeps
    // firing while its tank stays beyond the level), so the log line is made only for a change.
    const std::string none;
    const bool changes = status == SETTING_STATUS ? link->changeSetting(setting, false, none, log)
                                                  : link->changeStatus(status, false, none, log);
    if (!changes || !makeChange) return changes;
    if (status == SETTING_STATUS) return link->changeSetting(setting, true, changeText(), log);
    return link->changeStatus(status, true, changeText(), log);
}

const std::string& Control::changeText() {
    changeLine.assign(link->typeStr()).append(" ").append(link->name);
    if (status == SETTING_STATUS) {
        // The setting as a stream writes it by default: six significant digits.
        std::ostringstream number;
        number << setting;
        changeLine.append(" setting changed to ").append(number.str());
    } else {
        const char* target = status == CLOSED_STATUS ? "closed" : "open";
        changeLine.append(" status changed to ").append(target);
    }
    switch (type) {
    case TANK_LEVEL: changeLine.append(" by level control on tank ").append(node->name); break;
    case PRESSURE_LEVEL:
        changeLine.append(" by pressure control on node ").append(node->name);
        break;
    case ELAPSED_TIME: changeLine.append(" by elapsed time control"); break;
    case TIME_OF_DAY: changeLine.append(" by time of day control"); break;
    default: break;
    }
    return changeLine;
}

void Control::apply(Network& network, int t, int timeOfDay) {
    if (!canAct()) return;
    bool fires = false;
    switch (type) {
    case TANK_LEVEL: {
        // One second's worth of net inflow widens the test, so a level the tank would cross
        // within the next second already counts as reached.
        const double v = node->getVolume();
        const double q = std::abs(node->outflow);
        if (levelType == LOW_LEVEL)
            fires = v <= volume + q;
        else if (levelType == HI_LEVEL)
            fires = v >= volume - q;
        break;
    }
    case ELAPSED_TIME: fires = t == time; break;
    case TIME_OF_DAY: fires = timeOfDay == time; break;
    default: break;
    }
    if (fires) activate(true, network.msgLog);
}

bool Control::applyPressureControls(Network& network) {
    bool changed = false;
    for (Control* control : network.controls()) {
        if (control->type != PRESSURE_LEVEL || !control->canAct()) continue;
        const double h = control->node->head;
        bool fires = false;
        if (control->levelType == LOW_LEVEL)
            fires = h < control->level;
        else if (control->levelType == HI_LEVEL)
            fires = h > control->level;
        // Every firing control acts, even after an earlier one changed its link.
        if (fires && control->activate(true, network.msgLog)) changed = true;
    }
    return changed;
}

int Control::timeToActive(Network& network, int t, int timeOfDay) {
    if (!canAct()) return -1;
    // 64 bits, so that times near the 32-bit limit cannot wrap into a false positive.
    int64_t d = -1;
    switch (type) {
    case TANK_LEVEL:
        // Only a level the tank really reaches is a time: not one beyond its limits (the tank
        // stops at the limit), and not one it drifts towards on what its closed links carry.
        if (Tank* tank = asTank(node)) {
            if (!tank->isStanding() && volume >= tank->minimumVolume &&
                volume <= tank->maximumVolume)
                d = tank->timeToVolume(volume);
        }
        break;
    case ELAPSED_TIME: d = static_cast<int64_t>(time) - t; break;
    case TIME_OF_DAY:
        d = static_cast<int64_t>(time) - timeOfDay;
        if (time < timeOfDay) d += SECONDS_PER_DAY;
        break;
    default: return -1;
    }
    // A control due at this very moment has already been applied.
    if (d <= 0) return -1;
    if (d > std::numeric_limits<int32_t>::max()) d = std::numeric_limits<int32_t>::max();
    if (!activate(false, network.msgLog)) return -1;
    return static_cast<int>(d);
}

// ---------------------------------------------------------------------------------------------
// Text form

// Only valves hold their settings in internal units: pressures for PRV, PSV and PBV, a flow for
// an FCV. Pump speeds, TCV loss coefficients and GPV curve indexes have no units.
double Control::settingInUserUnits(Network& network) const {
    if (link->type() != Link::VALVE) return setting;
    switch (static_cast<const Valve*>(link)->valveType) {
    case Valve::PRV:
    case Valve::PSV:
    case Valve::PBV: return setting * network.ucf(Units::PRESSURE);
    case Valve::FCV: return setting * network.ucf(Units::FLOW);
    default: return setting;
    }
}

std::string Control::toString(Network& network) {
    if (!canAct() || type < TANK_LEVEL || type > TIME_OF_DAY) return "";

    std::ostringstream out;
    // Ten significant digits so that a saved control reads back the value it had; the classic
    // locale so that the file reads back whatever the process locale.
    out.imbue(std::locale::classic());
    out << std::setprecision(10);
    out << "Link " << link->name << " ";
    if (status == CLOSED_STATUS)
        out << "CLOSED";
    else if (status == OPEN_STATUS)
        out << "OPEN";
    else
        out << " " << settingInUserUnits(network) << " ";

    switch (type) {
    case TANK_LEVEL:
    case PRESSURE_LEVEL: {
        const double factor = network.ucf(type == TANK_LEVEL ? Units::LENGTH : Units::PRESSURE);
        out << " IF NODE " << node->name << " " << (levelType == LOW_LEVEL ? "BELOW" : "ABOVE")
            << " " << (level - node->elevation) * factor;
        break;
    }
    case ELAPSED_TIME: out << " AT TIME " << TextUtilities::secondsToTimeText(time); break;
    case TIME_OF_DAY: out << " AT CLOCKTIME " << TextUtilities::secondsToTimeText(time); break;
    default: break;
    }
    return out.str();
}

// ---------------------------------------------------------------------------------------------
// Removal of the elements a control names

void Control::onElementRemoved(Element* removed) {
    if (!removed) return;
    if (link && static_cast<Element*>(link) == removed) link = nullptr;
    if (node && static_cast<Element*>(node) == removed) node = nullptr;
}
