// The linear solver behind every hydraulic trial: a sparse symmetric positive definite system
// with one row per node and one off-diagonal coefficient per link. Its structure is set once
// when a simulator opens; every trial then refills the coefficients and solves.
#pragma once

#include <ostream>
#include <string>

class MatrixSolver {
public:
    virtual ~MatrixSolver() = default;

    // Fixes the structure: nRows rows and nOffDiag off-diagonal entries, entry k joining rows
    // offDiagRow[k] and offDiagCol[k]. Returns 1 when ready, 0 when it could not be set up.
    virtual int init(int nRows, int nOffDiag, const int* offDiagRow, const int* offDiagCol) = 0;

    // Sets every coefficient and right-hand side to zero before a new fill.
    virtual void reset() = 0;

    virtual double getDiag(int row) const;
    virtual double getOffDiag(int k) const;
    virtual double getRhs(int row) const;

    virtual void setDiag(int row, double value) = 0;
    virtual void setRhs(int row, double value) = 0;
    virtual void addToDiag(int row, double value) = 0;
    virtual void addToOffDiag(int k, double value) = 0;
    virtual void addToRhs(int row, double value) = 0;

    // Replaces every coefficient in one call: diag and rhs hold nRows values, offDiag nOffDiag
    // values, one per off-diagonal entry (entries joining the same two rows add up). The same as
    // reset followed by addToOffDiag, setDiag and setRhs for each value, without a call per
    // coefficient; the counts are those given to init.
    virtual void setCoefficients(int nRows, int nOffDiag, const double* diag, const double* offDiag,
                                 const double* rhs);

    // Solves the filled system into x (one value per row). Returns -1 when solved, otherwise the
    // row whose pivot was not positive, i.e. the node at which the network is ill-conditioned.
    virtual int solve(int n, double* x) = 0;

    // Solves again, with the factor of the last successful solve, for another right-hand side
    // (one value per row) into x. Returns 1 when done, 0 when the solver cannot (the base
    // cannot: it keeps no factor).
    virtual int resolve(const double* rhs, double* x);

    // Hook for diagnostic output; the solvers here have nothing to show.
    virtual void debug();

    // A new solver of the kind named by the MATRIX_SOLVER option ("SPARSPAK"), or null when the
    // name matches none. The log is the network's message log.
    static MatrixSolver* create(const std::string& name, std::ostream* log);
};
