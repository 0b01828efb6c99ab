// How Python asks for a network or a district to be cut into district metering areas: by
// recursive bisection or k-way partitioning, into how many parts.
#pragma once

#include <cstdint>

struct PartitionOptions;

namespace AqNetwork {

class AqPartitionOptions {
public:
    enum Method : int32_t { RB, KWAY };

    Method method() const { return how; }
    // A value that Python built from an integer outside the enumerators raises
    // std::invalid_argument (Python ValueError).
    void setMethod(Method method);
    uint64_t count() const { return parts; }
    void setCount(uint64_t count) { parts = count; }

    // The engine takes the count as a signed number: a count beyond its range reads as
    // negative, which gives no parts.
    ::PartitionOptions toEngineOptions() const;

private:
    Method how = RB;
    uint64_t parts = 1;
};

} // namespace AqNetwork
