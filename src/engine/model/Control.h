// A simple control opens, closes or resets one link when a condition holds: a tank's level, the
// pressure at a node, the elapsed simulation time, or the time of day. The hydraulic simulator
// evaluates controls at every step and lets them shorten the step.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "Element.h"

class Link;
class MemPool;
class Network;
class Node;

class Control : public Element {
public:
    enum ControlType { TANK_LEVEL, PRESSURE_LEVEL, ELAPSED_TIME, TIME_OF_DAY };
    enum StatusType { CLOSED_STATUS, OPEN_STATUS };
    enum LevelType { LOW_LEVEL, HI_LEVEL };

    // A status of neither open nor closed: the control changes the link's setting instead.
    static constexpr int32_t SETTING_STATUS = 2;
    // A level type not yet chosen; such a level control never fires.
    static constexpr int32_t NO_LEVEL_TYPE = 2;

    Control(int controlType, const std::string& name);
    ~Control() override;

    // A control of type 0 to 3 built in the pool; null for any other code or when the pool
    // cannot serve it.
    static Control* create(int controlType, const std::string& name, MemPool* pool);

    // Stores the control's definition with its values as they stand (the input reader's values,
    // in user units, converted later with the network). With status 2 only the setting is
    // stored and the status kept; otherwise only the status. False, with nothing changed, for a
    // type or status outside its codes or a tank-level control on a node that is not a tank.
    bool setProperties(int controlType, Link* link, int status, double setting, Node* node,
                       double level, int levelType, int time);
    // The same for a network already in internal units: the values given in user units are
    // converted as a load converts them.
    bool setProperties(Network& network, int controlType, Link* link, int status, double setting,
                       Node* node, double level, int levelType, int time);
    // Converts the level (to a head, and for a tank to a volume) and the setting once after a load.
    void convertUnits(Network* network);

    // Hands the target status or setting to the link; true when that changes the link (or, with
    // makeChange false, would change it). The link writes the log line when it changes.
    bool activate(bool makeChange, std::ostream& log);
    // Fires a tank-level or time control whose condition holds at simulation time t (s) and
    // clock time timeOfDay (s after midnight). Pressure controls wait for the solver.
    void apply(Network& network, int t, int timeOfDay);
    // Fires every pressure control of the network whose condition holds; true when any changed
    // its link.
    static bool applyPressureControls(Network& network);
    // Seconds until the control fires and would change its link; -1 when it will not.
    int timeToActive(Network& network, int t, int timeOfDay);
    // The control as a line of the input file's control section; "" for a control that cannot
    // act (no link, or a level control without its node).
    std::string toString(Network& network);

    // A control naming a removed link or node loses it, and with it any effect.
    void onElementRemoved(Element* removed);
    // A control acts only on a link, and a level control also needs the node it watches.
    // Inline: every control asks it at every time point, and again before each change.
    bool canAct() const { return link != nullptr && (!isLevelControl() || node != nullptr); }

    int32_t type;                      // ControlType
    Link* link = nullptr;              // controlled link; borrowed
    int32_t status = SETTING_STATUS;   // StatusType, or SETTING_STATUS
    double setting = 0.0;              // link setting, internal units after conversion
    Node* node = nullptr;              // node watched by a level control; borrowed
    double level = 0.0;                // user level or pressure as read; a head (ft) once converted
    double volume = 0.0;               // ft^3 held by the tank at the control head
    int32_t levelType = NO_LEVEL_TYPE; // LevelType
    int32_t time = 0;                  // s: elapsed time, or clock time after midnight

private:
    // The log line of the change the control makes to its link, written over the last one in
    // the control's own string: a change made at a time point allocates no text once the
    // string holds a line (a new setting still goes through a stream).
    const std::string& changeText();
    bool isLevelControl() const { return type == TANK_LEVEL || type == PRESSURE_LEVEL; }
    void convertLevel(Network& network);
    double settingInUserUnits(Network& network) const;

    std::string changeLine; // the last change's log line, kept for its storage
};
