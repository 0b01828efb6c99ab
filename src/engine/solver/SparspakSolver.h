// The sparse Cholesky solver of the node equations, in its square-root-free form L D L'. Nodes are
// reordered once by multiple minimum degree so that the factor stays sparse; the factor's
// structure is found symbolically at the same time, so every trial only refills, factorises and
// substitutes in place.
#pragma once

#include "MatrixSolver.h"

#include <cstdint>
#include <vector>

class SparspakSolver : public MatrixSolver {
public:
    SparspakSolver() = default;
    ~SparspakSolver() override = default;

    // Also returns 0 for a structure it cannot hold (negative counts, a row index outside
    // 0..nRows-1, a factor too large to index). A failed init leaves the solver uninitialised.
    int init(int nRows, int nOffDiag, const int* offDiagRow, const int* offDiagCol) override;
    void reset() override;

    // Coefficient access maps a row to its position and an entry to its place in the factor.
    // Before a successful init there is nothing to map: reads give 0 and writes are dropped, and
    // solve reports the missing init.
    double getDiag(int row) const override { return initialised ? diag[invp[row]] : 0.0; }
    double getOffDiag(int k) const override {
        const int32_t place = initialised ? offDiagPos[k] : -1;
        return place < 0 ? 0.0 : lnz[place];
    }
    double getRhs(int row) const override { return initialised ? rhs[invp[row]] : 0.0; }

    void setDiag(int row, double value) override {
        factorised = false;
        if (initialised) diag[invp[row]] = value;
    }
    void setRhs(int row, double value) override {
        if (initialised) rhs[invp[row]] = value;
    }
    void addToDiag(int row, double value) override {
        factorised = false;
        if (initialised) diag[invp[row]] += value;
    }
    // A link from a node back to itself has no coefficient (place -1): its terms cancel in the
    // node's own equation, so the value is dropped.
    void addToOffDiag(int k, double value) override {
        factorised = false;
        const int32_t place = initialised ? offDiagPos[k] : -1;
        if (place >= 0) lnz[place] += value;
    }
    void addToRhs(int row, double value) override {
        if (initialised) rhs[invp[row]] += value;
    }

    // The counts are the solver's own, as in solve; nothing is written before a successful init.
    void setCoefficients(int nRows, int nOffDiag, const double* diagValues,
                         const double* offDiagValues, const double* rhsValues) override;

    // Throws SystemError SOLVER_NOT_INITIALIZED when init has not succeeded.
    int solve(int n, double* x) override;
    // Valid after a solve that succeeded, until the next fill.
    int resolve(const double* rhsValues, double* x) override;
    void debug() override {}

    // Below-diagonal nonzeros of the factor: the fill that the ordering achieved.
    int32_t factorNonzeros() const { return nnzL; }
    // The elimination order: the row eliminated at each position, empty before a successful init.
    const std::vector<int32_t>& eliminationOrder() const { return perm; }

private:
    // Factorisation L D L' in place, with the forward substitution L z = rhs into forward;
    // returns -1, or the position whose pivot failed.
    int32_t factorise();
    void findUpdateLists();
    // Forward substitution L z = values (by node) into forward, the factor being that of the
    // last successful solve.
    void substituteForward(const double* values);
    // Both substitutions of values (by node) into rhs and x, by columns: for a large factor,
    // which reading by rows would take out of the caches.
    void substituteByColumns(const double* values, double* x);
    // Backward substitution L' x = z / D from forward into rhs and into x by node.
    void substituteBack(double* x);
    void clear();

    bool initialised = false;
    bool factorised = false; // the coefficients hold the factor of the last solve
    int32_t nRows = 0;
    int32_t nOffDiag = 0;
    int32_t nnzL = 0;

    // Positions are 0-based: perm[p] is the node eliminated at position p, invp[r] the position
    // of node r.
    std::vector<int32_t> perm;
    std::vector<int32_t> invp;

    // Factor columns by position: column c holds values lnz[xlnz[c] .. xlnz[c+1]) whose row
    // positions are nzsub[xnzsub[c] ..], a list that columns with nested structure share.
    std::vector<int32_t> xlnz;
    std::vector<int32_t> xnzsub;
    std::vector<int32_t> nzsub;

    // Place in lnz of each off-diagonal entry; -1 for an entry joining a row to itself.
    std::vector<int32_t> offDiagPos;

    // Factorisation work: rowOf[i] is the row position of factor entry i; row r's entries are
    // rowEntry[rowStart[r] .. rowStart[r+1]), in column order, each in column rowColumn[..].
    std::vector<int32_t> rowOf;
    std::vector<int32_t> rowStart;
    std::vector<int32_t> rowEntry;
    std::vector<int32_t> rowColumn;
    // Whether any entry of a column takes products of earlier columns' entries; the others are
    // only divided by their pivot.
    std::vector<uint8_t> columnSums;
    // Whether row k's last update comes from column k - 1 (whose first entry it then is), for
    // every row and one past the last: the factorisation and the substitutions hand values from
    // one row to the next in registers.
    std::vector<uint8_t> chained;

    std::vector<double> lnz;  // below-diagonal coefficients, overwritten by the unit factor L
    std::vector<double> diag; // diagonal by position, overwritten by the pivots D
    std::vector<double> inverseDiag; // 1 / D
    std::vector<double> rhs;         // right-hand side by position, overwritten by the solution
    std::vector<double> temp;        // update accumulator of the column being factorised
    std::vector<double> forward;     // z of the forward substitution, by position
};
