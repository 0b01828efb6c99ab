// Reads a line of [CONTROLS], a small sentence that makes one simple control:
//   LINK link-id action IF NODE node-id ABOVE|BELOW value
//   LINK link-id action AT TIME time [units]
//   LINK link-id action AT CLOCKTIME time [AM|PM]
// where the action is OPEN, CLOSED or a setting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Link;
class Network;
class Node;

class ControlParser {
public:
    // Adds the control that the line describes to the network, or throws the line's fault.
    void parse(const std::string& line, Network* network);

    // The words of a control line, which are separated by any white space; the validator and
    // the conversion check read a control line by the same words.
    static void splitWords(const std::string& line, std::vector<std::string>& words);

private:
    void reset(const std::string& line);
    // The next word; InputError 202 when the line has none left.
    const std::string& readWord();
    bool lineEnded() const { return position >= words.size(); }
    void requireMoreWords() const;

    void parseAction(Network* network);
    void parseNodeCondition(Network* network);
    void parseTimeCondition();
    void parseClockCondition();
    void addControl(Network* network);

    std::vector<std::string> words; // the line's words, separated by any white space
    std::size_t position = 0;       // of the next word to read

    // The control being read; every line starts again from these values.
    int32_t controlType = -1; // Control::ControlType, -1 while undecided
    Link* link = nullptr;
    int32_t status = 2;   // Control::StatusType, or 2 when the action is a setting
    double setting = 0.0; // as written
    Node* node = nullptr;
    int32_t levelType = 0; // Control::LevelType
    double level = 0.0;    // as written: a tank level or a pressure
    int32_t time = -1;     // s: elapsed or after midnight
};
