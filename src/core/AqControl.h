// A control wrapper views an engine simple control: one link opened, closed or reset when a tank
// level, a node pressure, the elapsed time or the time of day reaches a value.
#pragma once

#include "AqElement.h"

class Control;

namespace AqNetwork {

class AqLink;
class AqNetwork;
class AqNode;

class AqControl : public AqElement {
public:
    // The values equal the engine's codes.
    enum ControlType : int { TANK_LEVEL, PRESSURE_LEVEL, ELAPSED_TIME, TIME_OF_DAY };
    enum StatusType : int { CLOSED_STATUS, OPEN_STATUS };
    enum LevelType : int { LOW_LEVEL, HI_LEVEL };

    explicit AqControl(::Control* control);

    ::Control* engineControl() const;

    // Codes 0-4 as stored; any other reads as 5.
    int type() const;

    // The operations that take a network work on its engine network; null raises
    // std::invalid_argument.
    std::string toString(AqNetwork* network);
    static bool applyPressureControls(AqNetwork* network);
    int timeToActive(AqNetwork* network, int t, int timeOfDay);
    void apply(AqNetwork* network, int t, int timeOfDay);

    // Defines the control from values in user units, converted as a load converts them. Raises
    // std::invalid_argument, changing nothing, for a null link, a level control without its node,
    // a tank-level control on a node that is not a tank, a level control whose level type is
    // neither low nor high, or anything else the engine refuses.
    void setProperties(int controlType, AqLink* link, int status, double setting, AqNode* node,
                       double level, int levelType, int time);
};

} // namespace AqNetwork
