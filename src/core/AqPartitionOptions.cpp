/*
 * Holds the method and the number of parts and copies them into the engine's options; the method
 * is checked when it is set.
 */
#include "AqPartitionOptions.h"

#include <stdexcept>
#include <string>

#include "PartitionOptions.h"

namespace AqNetwork {

void AqPartitionOptions::setMethod(Method method) {
    if (method != RB && method != KWAY)
        throw std::invalid_argument("unknown partition method code " +
                                    std::to_string(static_cast<int32_t>(method)));
    how = method;
}

::PartitionOptions AqPartitionOptions::toEngineOptions() const {
    ::PartitionOptions out;
    out.method = how;
    // A count of 2^63 becomes -2^63 here.
    out.count = static_cast<int64_t>(parts);
    return out;
}

} // namespace AqNetwork
