// How a network is cut into district metering areas: the partitioning method and the number
// of parts wanted.
#pragma once

#include <cstdint>

struct PartitionOptions {
    enum Method : int32_t { RB, KWAY }; // recursive bisection; k-way (any value but RB)

    int32_t method = RB;
    int64_t count = 1;
};
