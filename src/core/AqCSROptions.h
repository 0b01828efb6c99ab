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

    // The engine's graph weights: a node's demand becomes its vertex size and a pipe's length
    // its edge weight, both in internal units truncated toward zero; vertex weights stay 1.
    void toEngineOptions(::CSROptions& out) const;

private:
    NodeWeight node = NodeWeight::NOWEIGHT;
    LinkWeight link = LinkWeight::NOWEIGHT;
};

} // namespace AqNetwork
