#include "ControlParser.h"

#include <sstream>

#include "Control.h"
#include "Errors.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "TextUtilities.h"

using TextUtilities::matchNoCase;

void ControlParser::parse(const std::string& line, Network* network) {
    reset(line);
    readWord(); // LINK
    parseAction(network);
    readWord(); // IF or AT
    const std::string& condition = readWord();
    requireMoreWords();
    if (matchNoCase(condition, "NODE"))
        parseNodeCondition(network);
    else if (matchNoCase(condition, "TIME"))
        parseTimeCondition();
    else if (matchNoCase(condition, "CLOCKTIME"))
        parseClockCondition();
    else
        throw InputError(InputError::INVALID_KEYWORD, condition);
    addControl(network);
}

void ControlParser::splitWords(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
}

void ControlParser::reset(const std::string& line) {
    splitWords(line, words);
    position = 0;
    controlType = -1;
    link = nullptr;
    status = Control::SETTING_STATUS;
    setting = 0.0;
    node = nullptr;
    levelType = Control::LOW_LEVEL;
    level = 0.0;
    time = -1;
}

const std::string& ControlParser::readWord() {
    requireMoreWords();
    return words[position++];
}

void ControlParser::requireMoreWords() const {
    if (lineEnded()) throw InputError(InputError::TOO_FEW_ITEMS, "");
}

// link-id OPEN | CLOSED | setting
void ControlParser::parseAction(Network* network) {
    const std::string& linkName = readWord();
    link = network->findLink(linkName);
    if (!link) throw InputError(InputError::UNDEFINED_OBJECT, linkName);
    const std::string& action = readWord();
    if (matchNoCase(action, "OPEN")) {
        status = Control::OPEN_STATUS;
    } else if (matchNoCase(action, "CLOSED")) {
        status = Control::CLOSED_STATUS;
    } else if (!TextUtilities::parseNumber(action, setting)) {
        throw InputError(InputError::INVALID_NUMBER, action);
    }
}

// node-id ABOVE | BELOW value; a tank's level is a tank-level control, any other node's a
// pressure control.
void ControlParser::parseNodeCondition(Network* network) {
    const std::string& nodeName = readWord();
    node = network->findNode(nodeName);
    if (!node) throw InputError(InputError::UNDEFINED_OBJECT, nodeName);
    const std::string& comparison = readWord();
    if (matchNoCase(comparison, "ABOVE"))
        levelType = Control::HI_LEVEL;
    else if (matchNoCase(comparison, "BELOW"))
        levelType = Control::LOW_LEVEL;
    else
        throw InputError(InputError::INVALID_KEYWORD, comparison);
    const std::string& value = readWord();
    if (!TextUtilities::parseNumber(value, level))
        throw InputError(InputError::INVALID_NUMBER, value);
    controlType = node->type() == Node::TANK ? Control::TANK_LEVEL : Control::PRESSURE_LEVEL;
}

// time [units]; a time without units is in hours.
void ControlParser::parseTimeCondition() {
    const std::string& timeText = readWord();
    const std::string units = lineEnded() ? std::string() : readWord();
    const int seconds = TextUtilities::timeTextToSeconds(timeText, units);
    if (seconds < 0) throw InputError(InputError::INVALID_TIME, timeText + " " + units);
    time = seconds;
    controlType = Control::ELAPSED_TIME;
}

// time [AM | PM], read as an elapsed time is but meaning a time of day.
void ControlParser::parseClockCondition() {
    requireMoreWords();
    parseTimeCondition();
    controlType = Control::TIME_OF_DAY;
}

// Every control on a link bears the name "LINK-" and the link's name; the name table then leads
// to the latest one.
void ControlParser::addControl(Network* network) {
    const std::string name = "LINK-" + link->name;
    if (!network->addElement(Element::CONTROL, controlType, name))
        throw InputError(InputError::CANNOT_CREATE_OBJECT, name + " control");
    // The parser has checked every field that the control tests (its type, its status, a tank
    // for a level condition), so the definition is always taken.
    Control* control = network->controls().back();
    control->setProperties(controlType, link, status, setting, node, level, levelType, time);
}
