/*
 * Resets a run's mass totals and prints them with their closing error; report changes nothing, so
 * it can be repeated.
 */
#include "QualityMassBalance.h"

void QualityMassBalance::init(double mass) {
    initialMass = mass;
    // Equal to the initial mass, so a report before any update shows zero imbalance.
    finalMass = mass;
    massIn = 0.0;
    massOut = 0.0;
    massReacted = 0.0;
}

void QualityMassBalance::report(std::ostream& out) const {
    out << "\n  Water Quality Mass Balance";
    out << "\n  --------------------------";
    out << "\n  Initial Storage           " << initialMass / 1000000.0;
    out << "\n  Mass Inflow               " << massIn / 1000000.0;
    out << "\n  Mass Outflow              " << massOut / 1000000.0;
    out << "\n  Mass Reacted              " << massReacted / 1000000.0;
    out << "\n  Final Storage             " << finalMass / 1000000.0;

    double supplied = massIn + initialMass;
    // Reacted mass counts as a loss, so growth must be negative to balance.
    double accounted = massReacted + massOut + finalMass;
    double imbalance = 0.0;
    // Supplied 200 against accounted 198 gives 1 percent; a negative result means mass was gained.
    if (supplied > 0.0) {
        imbalance = (supplied - accounted) * 100.0 / supplied;
    } else if (accounted > 0.0) {
        // With nothing supplied this gives -100; both zero stays 0, avoiding division by zero.
        imbalance = (supplied - accounted) * 100.0 / accounted;
    }
    out << "\n  Percent Imbalance         " << imbalance << "\n";
}
