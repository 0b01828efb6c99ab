// The names an input file declares, as the validator records them in its first pass: nodes,
// links, patterns, curves, controls and regions, each with the kind it was declared as. The
// second pass checks every reference against them without building a network.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

class InputNameRegistry {
public:
    // One kind's names (exact, case-sensitive) with a code each.
    class NameMap {
    public:
        // Records the name with the code, replacing an earlier code.
        void add(const std::string& name, int32_t code);
        bool contains(const std::string& name) const { return codeOf(name) >= 0; }
        // The name's code; -1 for a name that was never added.
        int32_t codeOf(const std::string& name) const;

    private:
        struct Entry {
            std::string name;
            int32_t code;
        };
        // In the order the names were added; a deque keeps them in place for the index's keys.
        std::deque<Entry> entries;
        std::unordered_map<std::string_view, std::size_t> index;
        // Most lines of a section name the elements in the order they were declared, often
        // the same one a few times over: the entry looked up last and the one after it are
        // tried before the index.
        mutable std::size_t last = 0;
    };

    NameMap nodes;    // node type: 0 junction, 1 tank, 2 reservoir
    NameMap links;    // link type: 0 pipe, 1 pump, 2 valve
    NameMap patterns; // 1 variable, 0 fixed
    NameMap curves;   // always 0
    NameMap controls; // "LINK-" and the link's name; the control type
    NameMap regions;  // region type, 0 water distribution area to 4 service area
};
