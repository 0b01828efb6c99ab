// An element wrapper is Python's handle on one named object of an engine network (a node, link,
// pattern, curve, control or region). It borrows the engine element, converts its quantities
// between internal and user units, and knows the network object that owns it.
//
// Lifetimes: a wrapper is shared. The owning network holds every wrapper of a live element;
// Python objects and the lists handed to Python hold the wrappers they refer to, so a Python
// reference never dangles. When the element is deleted the network detaches the wrapper and lets
// go of it: it lives on while anything still holds it, and goes with the last holder. When the
// project is cleared or loaded again the network object is detached. Either way every later use
// raises StaleObjectError instead of reaching the engine.
#pragma once

#include <memory>
#include <string>

#include "AqObject.h"
#include "AqUnits.h"
#include "TextUtilities.h"

class Element;
class Network;

namespace AqNetwork {

class AqNetwork;

// A number from Python, as the input file would give it: std::invalid_argument (Python
// ValueError) when it is not finite or outside the range that the reader accepts for the
// field, so that every value set can be saved and read back. `what` names the value.
double checkedNumber(double value, TextUtilities::Range range, const std::string& what);

class AqElement : public AqNetworkObject, public std::enable_shared_from_this<AqElement> {
public:
    // The values equal the engine's element kind codes. Like every enumeration of the element
    // wrappers it has a fixed underlying type: Python can build a value from any integer, which
    // must stay a defined value so that the operation given it can refuse it.
    enum ElementType : int { NODE, LINK, PATTERN, CURVE, CONTROL, REGION };

    explicit AqElement(::Element* element);
    ~AqElement() override;
    AqElement(const AqElement&) = delete;
    AqElement& operator=(const AqElement&) = delete;

    virtual void setUnits(AqUnits* units);
    void setNetwork(AqNetwork* network) { owner = network; }
    AqNetwork* network() const { return owner; }

    // The engine element is gone (deleted, or its network cleared): forget it, together with
    // every sub-record wrapper this wrapper holds.
    virtual void detach();
    // False once detached, or once the owning network object was detached.
    bool isAttached() const;

    // The engine element; raises StaleObjectError when the wrapper is no longer attached.
    ::Element* engineElement() const;

    std::string name() const;
    // A name that the input file cannot carry (see acceptsName) raises std::invalid_argument
    // (Python ValueError) and keeps the old name.
    void setName(const std::string& name);
    // Whether an element of this kind may bear the name: one the input file can write and read
    // back as the same name.
    virtual bool acceptsName(const std::string& name) const;
    int index() const;
    // An element's index is its position in its kind's list, which only the network changes:
    // the current position is accepted (and changes nothing), any other raises std::out_of_range.
    void setIndex(int index);

    // Refuses (std::invalid_argument, Python ValueError) a wrapper of another network: the engine
    // would keep a pointer into a network that may be cleared independently of this one. A
    // stale wrapper raises StaleObjectError.
    void requireSameNetwork(const AqElement& other) const;

protected:
    template <typename T> T* engineAs() const { return static_cast<T*>(engineElement()); }
    AqUnits* unitsObject() const { return units; }
    // checkedNumber for a value of this element.
    double checked(double value, TextUtilities::Range range, const char* what) const;
    // The same for a value in user units of quantity q, returned in internal units; refused
    // too when the conversion takes it out of the range (an overflow, or a positive value to 0).
    double toInternal(double value, AqUnits::Quantity q, TextUtilities::Range range,
                      const char* what) const;
    // With a scale of its own (user units per internal unit) instead of a quantity's factor.
    double toInternal(double value, double scale, TextUtilities::Range range,
                      const char* what) const;
    // User units per internal unit of quantity q, read afresh at every call.
    double factor(AqUnits::Quantity q) const;
    // The engine network of the owner, for operations that need it; null before the owner is set.
    ::Network* ownerNetwork() const;

private:
    ::Element* element;
    AqUnits* units = nullptr;
    AqNetwork* owner = nullptr;
    // The name the element had, for the message that a stale wrapper gives.
    std::string label;
};

} // namespace AqNetwork
