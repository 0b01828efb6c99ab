#include "RegionChecks.h"

#include "Errors.h"
#include "Region.h"

// As in the reader, the element a line is about is looked up before its words are counted: a
// line about no region or node is faulted for that name, however short it is.

// A third word is not looked at: the reader takes the type from the second alone.
bool RegionChecks::checkRegion(const Words& words) const {
    if (words.size() < 2) return tooFewItems();
    return known(registry.regions, words[0]);
}

bool RegionChecks::checkBound(const Words& words) const {
    if (!known(registry.regions, words[0])) return false;
    if (words.size() < 3) return tooFewItems();
    return number(words[1]) && number(words[2]);
}

// The supplier and its fraction count only when the line has exactly four words.
bool RegionChecks::checkRegionOfNode(const Words& words) const {
    if (!known(registry.nodes, words[0])) return false;
    if (words.size() < 2) return tooFewItems();
    if (!known(registry.regions, words[1])) return false;
    if (words.size() != 4) return true;
    return known(registry.nodes, words[2]) && number(words[3]);
}

bool RegionChecks::checkDistrict(const Words& words) {
    if (!known(registry.regions, words[0])) return false;
    if (words.size() < 2) return tooFewItems();
    if (!known(registry.regions, words[1])) return false;
    const std::string& district = words[0];
    const std::string& parent = words[1];
    if (registry.regions.codeOf(district) != Region::DISTRICT_METERING ||
        registry.regions.codeOf(parent) != Region::DISTRICT_METERING)
        return true;
    // Only a district with children can have the parent below it.
    bool cycle = parent == district;
    if (!cycle && childCount[district] > 0) {
        for (auto up = parentOf.find(parent); up != parentOf.end(); up = parentOf.find(up->second))
            if (up->second == district) {
                cycle = true;
                break;
            }
    }
    if (cycle) return fault(InputError::UNDEFINED_OBJECT, parent);
    auto entry = parentOf.find(district);
    if (entry != parentOf.end()) {
        if (entry->second == parent) return true;
        --childCount[entry->second];
        entry->second = parent;
    } else {
        parentOf.emplace(district, parent);
    }
    ++childCount[parent];
    return true;
}

// Only the first node of a line counts. The node must exist whatever the region's kind: the
// reader faults a name of no node before it looks at the kind.
bool RegionChecks::checkRegionNode(const Words& words) const {
    if (!known(registry.regions, words[0])) return false;
    if (words.size() < 2) return tooFewItems();
    return known(registry.nodes, words[1]);
}
