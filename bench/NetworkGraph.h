// The node-link graph of a network for the solver benchmarks: read from an input file's node
// and link sections, or built as a square grid.
#pragma once

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

struct Graph {
    std::string name;
    int nodes = 0;
    std::vector<int> from;
    std::vector<int> to;
    void link(int a, int b) {
        from.push_back(a);
        to.push_back(b);
    }
    int links() const { return static_cast<int>(from.size()); }
};

// Nodes from the junction, reservoir and tank sections; links from the pipe, pump and valve
// sections.
inline bool readNetworkGraph(const std::string& path, Graph& g) {
    std::ifstream in(path);
    if (!in) return false;
    std::map<std::string, int> nodeIndex;
    std::vector<std::pair<std::string, std::string>> ends;
    std::string line, section;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find(';'));
        std::istringstream fields(line);
        std::string first;
        if (!(fields >> first)) continue;
        if (first[0] == '[') {
            section = first;
            std::transform(section.begin(), section.end(), section.begin(), ::toupper);
            continue;
        }
        if (section == "[JUNCTIONS]" || section == "[RESERVOIRS]" || section == "[TANKS]") {
            nodeIndex.emplace(first, static_cast<int>(nodeIndex.size()));
        } else if (section == "[PIPES]" || section == "[PUMPS]" || section == "[VALVES]") {
            std::string a, b;
            if (fields >> a >> b) ends.emplace_back(a, b);
        }
    }
    g.nodes = static_cast<int>(nodeIndex.size());
    for (const auto& e : ends) {
        const auto a = nodeIndex.find(e.first);
        const auto b = nodeIndex.find(e.second);
        if (a == nodeIndex.end() || b == nodeIndex.end()) return false;
        g.link(a->second, b->second);
    }
    return g.nodes > 0;
}

inline Graph grid(int side) {
    Graph g;
    g.name = "grid " + std::to_string(side) + "x" + std::to_string(side);
    g.nodes = side * side;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            if (c + 1 < side) g.link(r * side + c, r * side + c + 1);
            if (r + 1 < side) g.link(r * side + c, (r + 1) * side + c);
        }
    return g;
}

} // namespace bench
