#include "ControlChecks.h"

#include "Control.h"
#include "ControlParser.h"
#include "Errors.h"
#include "Node.h"
#include "TextUtilities.h"

using TextUtilities::matchNoCase;

// A line that ends early is too short wherever it ends.
bool ControlChecks::nextWord(std::string& word) {
    if (lineEnded()) return tooFewItems();
    word = words[position++];
    return true;
}

bool ControlChecks::checkControl(const std::string& line) {
    ControlParser::splitWords(line, words);
    position = 0;
    controlType = -1;
    std::string word, action, condition;
    if (!nextWord(word)) return false; // LINK
    if (!nextWord(linkName)) return false;
    if (!known(registry.links, linkName)) return false;
    if (!nextWord(action)) return false;
    if (!matchNoCase(action, "OPEN") && !matchNoCase(action, "CLOSED") && !isNumber(action))
        return fault(InputError::INVALID_NUMBER, action);
    if (!nextWord(word) || !nextWord(condition)) return false; // IF or AT, then the condition
    if (lineEnded()) return tooFewItems();

    bool sound;
    if (matchNoCase(condition, "NODE")) {
        sound = checkNodeCondition();
    } else if (matchNoCase(condition, "TIME")) {
        sound = checkTimeCondition();
        controlType = Control::ELAPSED_TIME;
    } else if (matchNoCase(condition, "CLOCKTIME")) {
        sound = checkTimeCondition();
        controlType = Control::TIME_OF_DAY;
    } else {
        sound = fault(InputError::INVALID_KEYWORD, condition);
    }
    if (!sound) return false;
    // A link may have several controls, as the reader makes them all; the last one is recorded.
    registry.controls.add("LINK-" + linkName, controlType);
    return true;
}

// node-id ABOVE|BELOW value; a tank's level makes a tank-level control, any other node's a
// pressure control.
bool ControlChecks::checkNodeCondition() {
    std::string nodeName, comparison, value;
    if (!nextWord(nodeName) || !known(registry.nodes, nodeName)) return false;
    if (!nextWord(comparison)) return false;
    if (!matchNoCase(comparison, "ABOVE") && !matchNoCase(comparison, "BELOW"))
        return fault(InputError::INVALID_KEYWORD, comparison);
    if (!nextWord(value) || !number(value)) return false;
    controlType = registry.nodes.codeOf(nodeName) == Node::TANK ? Control::TANK_LEVEL
                                                                : Control::PRESSURE_LEVEL;
    return true;
}

// time [units]; a time without units is in hours, a clock time may carry AM or PM.
bool ControlChecks::checkTimeCondition() {
    std::string time, units;
    if (!nextWord(time)) return false;
    if (!lineEnded()) nextWord(units);
    if (TextUtilities::timeTextToSeconds(time, units) >= 0) return true;
    return fault(InputError::INVALID_TIME, time + " " + units);
}
