// The region fixture with what the chain and tree tests add: names of elements and tree nodes
// for messages and comparisons, and test names made from the shared networks' file names.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Element.h"
#include "Node.h"
#include "RegionFixture.h"
#include "TreeNode.h"

class InlineNetwork : public RegionFixture {
public:
    // "R1 P1 J1 ...": the names of a list of elements or tree nodes, for messages and
    // comparisons.
    template <typename List> static std::string names(const List& elements) {
        std::string out;
        for (const auto* e : elements) out += (out.empty() ? "" : " ") + nameOf(e);
        return out;
    }

private:
    static std::string nameOf(const Element* e) { return e->name; }
    static std::string nameOf(const TreeNode* t) { return t->node()->name; }
};

// "ctown" for "c-town.inp": a test name made from the network's file name.
inline std::string sharedNetworkTestName(const ::testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    name = name.substr(0, name.find('.'));
    name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
    return name;
}
