// The weights that Python chooses for partitioning a network into district metering areas:
// whether a node weighs by its demand and a link by its length, or everything weighs the same.
#pragma once

#include <cstdint>

struct CSROptions;

namespace AqNetwork {

class AqCSROptions {
public:
    enum class NodeWeight : int32_t { NOWEIGHT, DEMAND };
    enum class LinkWeight : int32_t { NOWEIGHT, LENGTH };

    NodeWeight nodeWeight() const { return node; }
    // A value that Python built from an integer outside the enumerators raises
    // std::invalid_argument (Python ValueError).
    void setNodeWeight(NodeWeight weight);
    LinkWeight linkWeight() const { return link; }
    void setLinkWeight(LinkWeight weight);

    // The engine's graph weights: with DEMAND each vertex weighs by its node's actual demand
    // (internal units), the largest weighing a million and none less than 1; with LENGTH a
    // pipe's edge weighs its length in internal units truncated toward zero. Vertex sizes stay 1.
    void toEngineOptions(::CSROptions& out) const;

private:
    NodeWeight node = NodeWeight::NOWEIGHT;
    LinkWeight link = LinkWeight::NOWEIGHT;
};

} // namespace AqNetwork
