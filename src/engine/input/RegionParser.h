// Reads the region sections of an input file: each region's boundary points, its member nodes,
// each node's regions and supply fractions, the parent of each district metering area, the
// source of each service area and the centre of each virtual district.
#pragma once

#include <string>
#include <vector>

class Network;
class Node;
class Region;

class RegionParser {
public:
    using Fields = std::vector<std::string>;

    // Each takes the element named by field 0 (null when there is none) and the line's fields.
    void parseRegion(Network* network, Region* region, const Fields& fields) const;
    void parseBound(Network* network, Region* region, const Fields& fields) const;
    void parseNodeOfRegion(Network* network, Region* region, const Fields& fields) const;
    void parseRegionOfNode(Network* network, Node* node, const Fields& fields) const;
    void parseDma(Network* network, Region* region, const Fields& fields) const;
    void parseServiceArea(Network* network, Region* region, const Fields& fields) const;
    void parseVirtualDistrict(Network* network, Region* region, const Fields& fields) const;

    // Region type keywords in type-code order, ended by a null entry; matched exactly.
    static const char* const typeWords[];
};
