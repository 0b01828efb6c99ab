#include "AqCSROptions.h"

#include <stdexcept>
#include <string>

#include "CSROptions.h"
#include "Link.h"
#include "Node.h"
#include "Pipe.h"

namespace AqNetwork {

namespace {

int32_t checkedWeight(int32_t code, const char* what) {
    if (code < 0 || code > 1)
        throw std::invalid_argument(std::string("unknown ") + what + " code " +
                                    std::to_string(code));
    return code;
}

// A node's actual demand in cfs, which the graph scales into vertex weights.
double nodeDemand(::Node* node) { return node->actualDemand; }

// A pipe weighs its length in feet; pumps and valves weigh 1.
int64_t linkLengthWeight(::Link* link) {
    if (link->type() != ::Link::PIPE) return 1;
    return static_cast<int64_t>(static_cast<::Pipe*>(link)->length);
}

} // namespace

void AqCSROptions::setNodeWeight(NodeWeight weight) {
    checkedWeight(static_cast<int32_t>(weight), "node weight");
    node = weight;
}

void AqCSROptions::setLinkWeight(LinkWeight weight) {
    checkedWeight(static_cast<int32_t>(weight), "link weight");
    link = weight;
}

void AqCSROptions::toEngineOptions(::CSROptions& out) const {
    out = ::CSROptions();
    out.useVertexWeights = false;
    out.useLinkWeight = link != LinkWeight::NOWEIGHT;
    out.useVertexSize = false;
    out.useDemandWeights = node == NodeWeight::DEMAND;
    if (node == NodeWeight::DEMAND) out.vertexDemand = nodeDemand;
    if (link == LinkWeight::LENGTH) out.linkWeight = linkLengthWeight;
}

} // namespace AqNetwork
