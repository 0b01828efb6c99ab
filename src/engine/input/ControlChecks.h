// The validator's checks of simple control lines:
//   LINK link-id action IF NODE node-id ABOVE|BELOW value
//   LINK link-id action AT TIME time [units]
//   LINK link-id action AT CLOCKTIME time [AM|PM]
// Each sound line records its control under "LINK-" and the link's name, with its type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "LineChecks.h"

class ControlChecks : public LineChecks {
public:
    using LineChecks::LineChecks;

    // The whole trimmed line; its words are separated by any white space.
    bool checkControl(const std::string& line);

private:
    bool nextWord(std::string& word);
    bool lineEnded() const { return position >= words.size(); }
    bool checkNodeCondition();
    bool checkTimeCondition();

    // The state of the line being checked.
    Words words;
    std::size_t position = 0; // next word to read
    int32_t controlType = -1; // Control::ControlType once the condition is known
    std::string linkName;
};
