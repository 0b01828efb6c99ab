/*
 * Reads and writes the properties of one engine pipe. Length, roughness and loss factor are scaled
 * between internal and user units, and the getter and setter of each use the same scale, so a
 * value reads back as it was set. The leakage, bulk, wall and mass transfer coefficients are
 * stored in the numbers the user gives, with no conversion.
 */
#include "AqPipe.h"

#include <stdexcept>

#include "AqOptions.h"
#include "Pipe.h"

namespace AqNetwork {

AqPipe::AqPipe(::Pipe* pipe) : AqLink(pipe) {}

::Pipe* AqPipe::enginePipe() const { return engineAs<::Pipe>(); }

double AqPipe::length() const { return enginePipe()->length * factor(AqUnits::LENGTH); }
void AqPipe::setLength(double value) {
    enginePipe()->length =
        toInternal(value, AqUnits::LENGTH, TextUtilities::Range::POSITIVE, "length");
}

// The scale depends on the current head-loss model, so changing the model changes how the same
// stored roughness reads. Both roughness accessors need the options to be set and throw
// std::logic_error without them.
double AqPipe::roughnessScale() const {
    // The result is dropped on purpose: fetching the pipe first lets a failure there come before
    // the one about options.
    enginePipe();
    if (!options) throw std::logic_error("pipe '" + name() + "' has no options");
    // Darcy-Weisbach roughness is a length, shown in thousandths of the user's length unit; the
    // other models' roughness is a pure number. The model text is compared exactly.
    if (options->query(AqOptions::HEADLOSS_MODEL) == "D-W") return factor(AqUnits::LENGTH) * 1000.0;
    return 1.0;
}

double AqPipe::roughness() const { return enginePipe()->roughness * roughnessScale(); }
void AqPipe::setRoughness(double value) {
    enginePipe()->roughness =
        toInternal(value, roughnessScale(), TextUtilities::Range::POSITIVE, "roughness");
}

double AqPipe::lossFactor() const { return enginePipe()->lossFactor * lossFactorScale(); }
// Zero is allowed here, unlike for length and roughness, which must be positive.
void AqPipe::setLossFactor(double value) {
    enginePipe()->lossFactor =
        toInternal(value, lossFactorScale(), TextUtilities::Range::NON_NEGATIVE, "loss factor");
}

double AqPipe::leakCoefficient1() const { return enginePipe()->leakCoeff1; }
void AqPipe::setLeakCoefficient1(double value) {
    enginePipe()->leakCoeff1 = checked(value, TextUtilities::Range::ANY, "leakage coefficient");
}
double AqPipe::leakCoefficient2() const { return enginePipe()->leakCoeff2; }
void AqPipe::setLeakCoefficient2(double value) {
    enginePipe()->leakCoeff2 = checked(value, TextUtilities::Range::ANY, "leakage coefficient");
}
double AqPipe::bulkCoefficient() const { return enginePipe()->bulkCoeff; }
void AqPipe::setBulkCoefficient(double value) {
    enginePipe()->bulkCoeff = checked(value, TextUtilities::Range::ANY, "bulk coefficient");
}
double AqPipe::wallCoefficient() const { return enginePipe()->wallCoeff; }
void AqPipe::setWallCoefficient(double value) {
    enginePipe()->wallCoeff = checked(value, TextUtilities::Range::ANY, "wall coefficient");
}
double AqPipe::massTransferCoefficient() const { return enginePipe()->massTransferCoeff; }
void AqPipe::setMassTransferCoefficient(double value) {
    enginePipe()->massTransferCoeff =
        checked(value, TextUtilities::Range::ANY, "mass transfer coefficient");
}

} // namespace AqNetwork
