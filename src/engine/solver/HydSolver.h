// The family of network solvers that find heads and flows at one time point, built from the
// HYDRAULIC_SOLVER option keyword.
#pragma once

#include <string>

class MatrixSolver;
class Network;

class HydSolver {
public:
    enum StatusCode { SUCCESSFUL, FAILED_NO_CONVERGENCE, FAILED_ILL_CONDITIONED };

    virtual ~HydSolver() = default;
    // Null for a keyword that names no solver available in this build.
    static HydSolver* create(const std::string& name, Network* network, MatrixSolver* matrixSolver);
    virtual int solve(int hydStep, int& trials) = 0;
};
