// How the water-quality mass-balance runs are seeded, shared by the benchmark that holds them to
// the 0.001 % goal and the test that holds them to 0.01 %, so that both judge the same runs:
// reservoirs at 1 mg/L, tanks at 0.5 mg/L, no reaction anywhere, 24 h, as a chemical or as a
// trace of the first reservoir (of the file's own trace node for a file that traces one).
#pragma once

#include "Network.h"
#include "Node.h"
#include "Options.h"
#include "Pipe.h"
#include "Tank.h"

namespace quality_balance {

constexpr double MG_PER_L = 1.0 / 0.0353145; // one mg/L in internal concentration units

inline void seed(Network& net, bool trace) {
    Options& o = net.options;
    const bool ownTrace = o.indexOption(Options::QUAL_TYPE) == Options::TRACE &&
                          o.indexOption(Options::TRACE_NODE) >= 0;
    int firstReservoir = -1;
    for (Node* n : net.nodes()) {
        if (n->type() == Node::RESERVOIR) {
            n->initialQuality = MG_PER_L;
            if (firstReservoir < 0) firstReservoir = n->index;
        }
        if (n->type() == Node::TANK) {
            n->initialQuality = 0.5 * MG_PER_L;
            static_cast<Tank*>(n)->bulkCoeff = 0.0;
        }
    }
    for (Link* l : net.links()) {
        if (l->type() != Link::PIPE) continue;
        static_cast<Pipe*>(l)->bulkCoeff = 0.0;
        static_cast<Pipe*>(l)->wallCoeff = 0.0;
    }
    o.setStringOption(Options::QUAL_MODEL, trace ? "TRACE" : "CHEMICAL");
    o.setIndexOption(Options::QUAL_TYPE, trace ? Options::TRACE : Options::CHEM);
    if (trace && !ownTrace) o.setIndexOption(Options::TRACE_NODE, firstReservoir);
    o.setTimeOption(Options::TOTAL_DURATION, 24 * 3600);
}

} // namespace quality_balance
