#include "MatrixSolver.h"

#include "SparspakSolver.h"

double MatrixSolver::getDiag(int) const { return 0.0; }

double MatrixSolver::getOffDiag(int) const { return 0.0; }

double MatrixSolver::getRhs(int) const { return 0.0; }

void MatrixSolver::debug() {}

MatrixSolver* MatrixSolver::create(const std::string& name, std::ostream* log) {
    // The sparse solver keeps no log of its own: a failing pivot is reported by the caller.
    (void)log;
    if (name == "SPARSPAK") return new SparspakSolver();
    return nullptr;
}
