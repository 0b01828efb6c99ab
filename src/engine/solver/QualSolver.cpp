/*
 * Picks the solver class by name; the caller owns the result.
 */
#include "QualSolver.h"

#include "LTDSolver.h"

QualSolver* QualSolver::create(const std::string& name, Network* nw) {
    // Case matters: "ltd" gives null.
    if (name == "LTD") return new LTDSolver(nw);
    return nullptr;
}
