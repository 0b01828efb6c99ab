// The validator's checks of lines about one link: pipes, pumps and valves with their end
// nodes, and the initial status, leakage, pump energy and pipe reactions that other sections
// give to a link. The link was declared in the first pass.
#pragma once

#include "LineChecks.h"

class LinkChecks : public LineChecks {
public:
    using LineChecks::LineChecks;

    // A line of any of the three link sections, checked by the kind the name was declared as.
    bool checkLink(const Words& words) const;
    bool checkStatus(const Words& words) const;
    bool checkLeakage(const Words& words) const;
    // PUMP id keyword value of the energy section.
    bool checkPumpEnergy(const Words& words) const;
    // BULK id coefficient or WALL id coefficient of the reaction section.
    bool checkPipeReaction(const Words& words) const;

private:
    bool checkPipe(const Words& words) const;
    bool checkPump(const Words& words) const;
    bool checkValve(const Words& words) const;
};
