// A region's bound as Python sees it: the polygon's points in order, as copies (the region keeps
// its own), closed implicitly from the last point back to the first.
#pragma once

#include "AqPoint.h"
#include "AqVector.h"

namespace AqNetwork {

using AqBound = AqVector<AqPoint>;

} // namespace AqNetwork
