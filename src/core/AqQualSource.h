// A quality source wrapper views the water-quality source record of one engine node: where a
// constituent enters the water there. Python does not see it; the network wires its pattern.
#pragma once

#include "AqObject.h"

class QualSource;

namespace AqNetwork {

class AqElement;
class AqPattern;
class AqUnits;

class AqQualSource : public AqNetworkObject {
public:
    // `holder` is the wrapper of the node that owns the record.
    AqQualSource(::QualSource* source, const AqElement* holder);

    void setUnits(AqUnits* value) { units = value; }
    // The record left its node (or the node its network): every later use raises
    // StaleObjectError.
    void detach() { source = nullptr; }
    bool isAttached() const;

    // The engine record; raises StaleObjectError when no longer attached.
    ::QualSource* engineSource() const;

    AqPattern* timePattern() const;
    // Holds the given wrapper (null for none) and points the engine record at its pattern.
    void setTimePattern(AqPattern* pattern);

private:
    ::QualSource* source;
    const AqElement* holder;
    AqPattern* pattern = nullptr;
    AqUnits* units = nullptr;
};

} // namespace AqNetwork
