#include "MatrixSolver.h"

#include "SparspakSolver.h"

double MatrixSolver::getDiag(int) const { return 0.0; }

double MatrixSolver::getOffDiag(int) const { return 0.0; }

double MatrixSolver::getRhs(int) const { return 0.0; }

void MatrixSolver::setCoefficients(int nRows, int nOffDiag, const double* diag,
                                   const double* offDiag, const double* rhs) {
    reset();
    for (int k = 0; k < nOffDiag; ++k) addToOffDiag(k, offDiag[k]);
    for (int r = 0; r < nRows; ++r) {
        setDiag(r, diag[r]);
        setRhs(r, rhs[r]);
    }
}

int MatrixSolver::resolve(const double*, double*) { return 0; }

void MatrixSolver::debug() {}

MatrixSolver* MatrixSolver::create(const std::string& name, std::ostream* log) {
    // The sparse solver keeps no log of its own: a failing pivot is reported by the caller.
    (void)log;
    if (name == "SPARSPAK") return new SparspakSolver();
    return nullptr;
}
