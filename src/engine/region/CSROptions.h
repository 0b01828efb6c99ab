// The weights of the graph that a network is partitioned on: vertex weights, vertex sizes and
// edge weights, each taken from a callback when its switch is on and 1 otherwise. Vertex weights
// can instead follow a demand per node, scaled over the nodes of the graph.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class Link;
class Node;

struct CSROptions {
    static std::vector<int64_t> unitVertexWeights(Node*, uint64_t ncon) {
        return std::vector<int64_t>(ncon, 1);
    }

    bool useVertexWeights = false;
    bool useLinkWeight = false;
    bool useVertexSize = false;
    std::function<std::vector<int64_t>(Node*, uint64_t)> vertexWeights = unitVertexWeights;
    std::function<int64_t(Link*)> linkWeight = [](Link*) -> int64_t { return 1; };
    std::function<int64_t(Node*)> vertexSize = [](Node*) -> int64_t { return 1; };

    // When on, in place of vertexWeights: each vertex weighs in proportion to its node's
    // demand, the largest demand of the graph weighing DEMAND_WEIGHT_SCALE (demandWeights).
    bool useDemandWeights = false;
    std::function<double(Node*)> vertexDemand = [](Node*) { return 0.0; };
};
