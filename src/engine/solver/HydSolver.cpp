/*
 * Maps the solver keyword to a newly allocated solver, which the caller must delete.
 */
#include "HydSolver.h"

#include "GGASolver.h"

HydSolver* HydSolver::create(std::string name, Network* network, MatrixSolver* matrixSolver) {
    if (name == "GGA") return new GGASolver(network, matrixSolver);
    return nullptr;
}
