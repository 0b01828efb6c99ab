// The outline of a region: its outer boundary traced along its links, turning at every node to
// the next link counter-clockwise, so that chords inside the area are skipped and dangling
// branches are traced out and back.
#pragma once

#include <vector>

#include "Point.h"

class IRegionNetwork;

namespace RegionOutline {

// Nodes drawn at one point are one point of the walk. Empty when no node of the view has a link
// to another node with coordinates elsewhere; the convex hull of the view's nodes when the walk
// does not close within its step bound, or when it leaves a node with coordinates outside the
// outline and off it (links drawn across each other). A closed walk ends with its starting
// point again.
std::vector<Point> traceRegionOutline(const IRegionNetwork& view);

} // namespace RegionOutline
