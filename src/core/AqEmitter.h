// An emitter wrapper views the emitter of one engine junction: an opening whose discharge grows
// with the pressure there (flow = coefficient x head ^ exponent).
#pragma once

#include "AqObject.h"

class Emitter;

namespace AqNetwork {

class AqElement;
class AqPattern;
class AqUnits;

class AqEmitter : public AqNetworkObject {
public:
    // `holder` is the wrapper of the junction that owns the emitter.
    AqEmitter(::Emitter* emitter, const AqElement* holder);

    void setUnits(AqUnits* value) { units = value; }
    // Raises ValueError unless the pair (coefficient in internal units) can be written to an
    // input file and read back: finite itself, and finite once scaled to the user's units.
    static void checkWritable(double coefficient, double exponent, const AqUnits* units);

    // The emitter was replaced or removed (or its junction deleted): every later use raises
    // StaleObjectError.
    void detach() { emitter = nullptr; }
    bool isAttached() const;

    // The engine record; raises StaleObjectError when no longer attached.
    ::Emitter* engineEmitter() const;
    const AqElement* junction() const { return holder; }

    double flowCoefficient() const;
    void setFlowCoefficient(double value);
    double exponent() const;
    void setExponent(double value);
    AqPattern* timePattern() const;
    // Holds the given wrapper (null for none) and points the engine record at its pattern.
    void setTimePattern(AqPattern* pattern);

private:
    ::Emitter* emitter;
    const AqElement* holder;
    AqPattern* pattern = nullptr;
    AqUnits* units = nullptr;
};

} // namespace AqNetwork
