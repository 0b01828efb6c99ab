#include "HydSolver.h"

// No network solver is available yet, so opening the hydraulic simulator reports that its
// solver could not be made rather than running without one.
HydSolver* HydSolver::create(const std::string&, Network*, MatrixSolver*) { return nullptr; }
