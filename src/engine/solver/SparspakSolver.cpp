#include "SparspakSolver.h"

#include "Errors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace {

// Up to this many rows and factor entries the structure counts as small: the passes' fixed
// pattern of branches is learnt by branch prediction, and the factor stays in the caches.
constexpr int32_t SMALL_ROWS = 16384;
constexpr int32_t SMALL_ENTRIES = 65536;

// The node graph of the matrix: each row's distinct neighbours in ascending order, with no
// entry of a row to itself.
struct Adjacency {
    std::vector<int32_t> start; // nRows + 1 offsets into nodes
    std::vector<int32_t> nodes;
};

// Builds the adjacency of the entries. Several entries joining the same two rows (in either
// direction) describe one coefficient: duplicateOf[k] is the first such entry, or -1 when entry k
// is that first one or joins a row to itself.
Adjacency buildAdjacency(int32_t nRows, int32_t nOffDiag, const int* row, const int* col,
                         std::vector<int32_t>& duplicateOf) {
    // Each entry appears in both rows' lists, tagged with its number so that the first of any
    // repeated pair is known.
    std::vector<int32_t> count(nRows + 1, 0);
    for (int32_t k = 0; k < nOffDiag; ++k) {
        if (row[k] == col[k]) continue;
        ++count[row[k] + 1];
        ++count[col[k] + 1];
    }
    for (int32_t r = 0; r < nRows; ++r) count[r + 1] += count[r];
    std::vector<int32_t> fill(count.begin(), count.end() - 1);
    std::vector<int32_t> neighbour(count[nRows]);
    std::vector<int32_t> entry(count[nRows]);
    for (int32_t k = 0; k < nOffDiag; ++k) {
        const int32_t a = row[k];
        const int32_t b = col[k];
        if (a == b) continue;
        neighbour[fill[a]] = b;
        entry[fill[a]++] = k;
        neighbour[fill[b]] = a;
        entry[fill[b]++] = k;
    }

    // Keep the first entry of each pair; entries come in ascending order within a row, so the
    // first one met is the lowest-numbered and both rows agree on it.
    duplicateOf.assign(nOffDiag, -1);
    std::vector<int32_t> seenInRow(nRows, -1);
    std::vector<int32_t> seenEntry(nRows, -1);
    Adjacency adj;
    adj.start.assign(nRows + 1, 0);
    adj.nodes.reserve(count[nRows]);
    for (int32_t r = 0; r < nRows; ++r) {
        for (int32_t i = count[r]; i < count[r + 1]; ++i) {
            const int32_t c = neighbour[i];
            if (seenInRow[c] == r) {
                duplicateOf[entry[i]] = seenEntry[c];
                continue;
            }
            seenInRow[c] = r;
            seenEntry[c] = entry[i];
            adj.nodes.push_back(c);
        }
        // Sorted lists make the ordering independent of the order the entries came in.
        std::sort(adj.nodes.begin() + adj.start[r], adj.nodes.end());
        adj.start[r + 1] = static_cast<int32_t>(adj.nodes.size());
    }
    return adj;
}

// Multiple minimum degree ordering on the quotient graph. Eliminated nodes become elements that
// stand for the cliques they create; nodes with identical neighbourhoods are merged into one
// supernode and numbered together; degrees are external degrees (neighbours outside the node's
// own supernode). One node is eliminated between degree updates, the most careful setting of the
// multiple elimination tolerance.
void orderByMinimumDegree(const Adjacency& adj, std::vector<int32_t>& perm,
                          std::vector<int32_t>& invp) {
    const int32_t n = static_cast<int32_t>(adj.start.size()) - 1;
    enum : uint8_t { VARIABLE, ELEMENT, ABSORBED, MERGED };

    std::vector<std::vector<int32_t>> varAdj(n);   // neighbouring uneliminated nodes
    std::vector<std::vector<int32_t>> elemAdj(n);  // neighbouring elements
    std::vector<std::vector<int32_t>> elemVars(n); // the nodes an element joins
    std::vector<uint8_t> status(n, VARIABLE);
    std::vector<int32_t> weight(n, 1); // nodes in a supernode, 0 once merged away
    std::vector<int32_t> memberNext(n, -1);
    std::vector<int32_t> memberLast(n);
    std::vector<int32_t> degree(n);
    std::vector<int32_t> head(n + 1, -1);
    std::vector<int32_t> next(n, -1);
    std::vector<int32_t> prev(n, -1);
    std::vector<int64_t> mark(n, 0);
    int64_t tag = 0;
    int32_t minDegree = n;

    auto insert = [&](int32_t v, int32_t d) {
        degree[v] = d;
        prev[v] = -1;
        next[v] = head[d];
        if (head[d] >= 0) prev[head[d]] = v;
        head[d] = v;
        minDegree = std::min(minDegree, d);
    };
    auto remove = [&](int32_t v) {
        if (prev[v] >= 0)
            next[prev[v]] = next[v];
        else
            head[degree[v]] = next[v];
        if (next[v] >= 0) prev[next[v]] = prev[v];
    };

    for (int32_t v = 0; v < n; ++v) {
        varAdj[v].assign(adj.nodes.begin() + adj.start[v], adj.nodes.begin() + adj.start[v + 1]);
        memberLast[v] = v;
        insert(v, adj.start[v + 1] - adj.start[v]);
    }

    std::vector<int32_t> reach;
    std::vector<std::pair<uint64_t, int32_t>> hashed;
    int32_t position = 0;
    while (position < n) {
        // Pick a node of least degree and number it with the nodes merged into it.
        while (head[minDegree] < 0) ++minDegree;
        const int32_t p = head[minDegree];
        remove(p);
        for (int32_t m = p; m >= 0; m = memberNext[m]) {
            perm[position] = m;
            invp[m] = position++;
        }

        // Its reach (neighbours directly and through its elements) becomes the new element p;
        // the elements it touched are absorbed into p.
        status[p] = ELEMENT;
        mark[p] = ++tag;
        reach.clear();
        for (int32_t k : varAdj[p])
            if (status[k] == VARIABLE && mark[k] != tag) {
                mark[k] = tag;
                reach.push_back(k);
            }
        for (int32_t e : elemAdj[p]) {
            if (status[e] != ELEMENT) continue;
            for (int32_t k : elemVars[e])
                if (status[k] == VARIABLE && mark[k] != tag) {
                    mark[k] = tag;
                    reach.push_back(k);
                }
            status[e] = ABSORBED;
            std::vector<int32_t>().swap(elemVars[e]);
        }
        std::vector<int32_t>().swap(varAdj[p]);
        std::vector<int32_t>().swap(elemAdj[p]);

        // Every node of the reach now meets the others through p: drop them (and p, and the
        // absorbed elements) from its own lists and give it p instead.
        for (int32_t j : reach) {
            remove(j);
            auto& elems = elemAdj[j];
            elems.erase(std::remove_if(elems.begin(), elems.end(),
                                       [&](int32_t e) { return status[e] != ELEMENT; }),
                        elems.end());
            elems.push_back(p);
            auto& vars = varAdj[j];
            vars.erase(
                std::remove_if(vars.begin(), vars.end(),
                               [&](int32_t k) { return status[k] != VARIABLE || mark[k] == tag; }),
                vars.end());
        }

        // Nodes of the reach whose lists are now the same cannot be told apart by any later
        // elimination: merge them so they are numbered together and counted once.
        hashed.clear();
        for (int32_t j : reach) {
            uint64_t h = 0;
            for (int32_t k : varAdj[j]) h += static_cast<uint64_t>(k);
            for (int32_t e : elemAdj[j]) h += static_cast<uint64_t>(e);
            hashed.emplace_back(h, j);
        }
        std::sort(hashed.begin(), hashed.end());
        for (size_t a = 0; a < hashed.size(); ++a) {
            const int32_t i = hashed[a].second;
            if (status[i] != VARIABLE) continue;
            bool marked = false;
            for (size_t b = a + 1; b < hashed.size() && hashed[b].first == hashed[a].first; ++b) {
                const int32_t j = hashed[b].second;
                if (status[j] != VARIABLE || varAdj[j].size() != varAdj[i].size() ||
                    elemAdj[j].size() != elemAdj[i].size())
                    continue;
                if (!marked) {
                    ++tag;
                    for (int32_t k : varAdj[i]) mark[k] = tag;
                    for (int32_t e : elemAdj[i]) mark[e] = tag;
                    marked = true;
                }
                const auto inSet = [&](int32_t k) { return mark[k] == tag; };
                if (!std::all_of(varAdj[j].begin(), varAdj[j].end(), inSet) ||
                    !std::all_of(elemAdj[j].begin(), elemAdj[j].end(), inSet))
                    continue;
                weight[i] += weight[j];
                weight[j] = 0;
                status[j] = MERGED;
                memberNext[memberLast[i]] = j;
                memberLast[i] = memberLast[j];
                std::vector<int32_t>().swap(varAdj[j]);
                std::vector<int32_t>().swap(elemAdj[j]);
            }
        }

        auto& members = elemVars[p];
        for (int32_t j : reach)
            if (status[j] == VARIABLE) members.push_back(j);

        // Exact external degrees of the nodes whose neighbourhood changed; element lists shed
        // the nodes eliminated or merged since they were last read.
        for (int32_t j : members) {
            mark[j] = ++tag;
            int32_t d = 0;
            for (int32_t k : varAdj[j])
                if (status[k] == VARIABLE && mark[k] != tag) {
                    mark[k] = tag;
                    d += weight[k];
                }
            for (int32_t e : elemAdj[j]) {
                auto& vars = elemVars[e];
                size_t kept = 0;
                for (int32_t k : vars) {
                    if (status[k] != VARIABLE) continue;
                    vars[kept++] = k;
                    if (mark[k] != tag) {
                        mark[k] = tag;
                        d += weight[k];
                    }
                }
                vars.resize(kept);
            }
            insert(j, d);
        }
    }
}

// Symbolic factorisation: the row positions of every column of the factor, found column by
// column from the matrix's own entries and the columns that the elimination tree hangs below.
// A column whose rows are those of one earlier column less its first row keeps no list of its
// own but points into that column's list. Returns false when the factor cannot be indexed by
// 32-bit places.
bool findFactorStructure(const Adjacency& adj, const std::vector<int32_t>& perm,
                         const std::vector<int32_t>& invp, std::vector<int32_t>& xlnz,
                         std::vector<int32_t>& xnzsub, std::vector<int32_t>& nzsub) {
    const int32_t n = static_cast<int32_t>(perm.size());
    xlnz.assign(n + 1, 0);
    xnzsub.assign(n + 1, 0);
    nzsub.clear();
    std::vector<int32_t> childHead(n, -1);
    std::vector<int32_t> childNext(n, -1);
    std::vector<int32_t> marker(n, -1);
    std::vector<int32_t> rows;
    int64_t nnz = 0;
    for (int32_t c = 0; c < n; ++c) {
        rows.clear();
        marker[c] = c;
        const int32_t node = perm[c];
        for (int32_t i = adj.start[node]; i < adj.start[node + 1]; ++i) {
            const int32_t r = invp[adj.nodes[i]];
            if (r > c && marker[r] != c) {
                marker[r] = c;
                rows.push_back(r);
            }
        }
        // Columns whose first row is c pass the rest of their rows on to column c.
        int32_t widest = -1;
        int32_t widestCount = 0;
        for (int32_t j = childHead[c]; j >= 0; j = childNext[j]) {
            const int32_t cnt = xlnz[j + 1] - xlnz[j];
            const int32_t* sub = nzsub.data() + xnzsub[j];
            for (int32_t t = 1; t < cnt; ++t)
                if (marker[sub[t]] != c) {
                    marker[sub[t]] = c;
                    rows.push_back(sub[t]);
                }
            if (cnt > widestCount) {
                widest = j;
                widestCount = cnt;
            }
        }

        const int32_t count = static_cast<int32_t>(rows.size());
        if (widest >= 0 && count == widestCount - 1) {
            xnzsub[c] = xnzsub[widest] + 1;
        } else {
            std::sort(rows.begin(), rows.end());
            xnzsub[c] = static_cast<int32_t>(nzsub.size());
            nzsub.insert(nzsub.end(), rows.begin(), rows.end());
        }
        nnz += count;
        if (nnz > std::numeric_limits<int32_t>::max()) return false;
        xlnz[c + 1] = static_cast<int32_t>(nnz);
        if (count > 0) {
            const int32_t parent = nzsub[xnzsub[c]];
            childNext[c] = childHead[parent];
            childHead[parent] = c;
        }
    }
    xnzsub[n] = static_cast<int32_t>(nzsub.size());
    return true;
}

} // namespace

int SparspakSolver::init(int nRows_, int nOffDiag_, const int* offDiagRow, const int* offDiagCol) {
    clear();
    // Each entry is listed at both of its rows, so twice the entry count must stay indexable.
    if (nRows_ < 0 || nOffDiag_ < 0 || nOffDiag_ > std::numeric_limits<int32_t>::max() / 2 ||
        (nOffDiag_ > 0 && (!offDiagRow || !offDiagCol)))
        return 0;
    for (int k = 0; k < nOffDiag_; ++k)
        if (offDiagRow[k] < 0 || offDiagRow[k] >= nRows_ || offDiagCol[k] < 0 ||
            offDiagCol[k] >= nRows_)
            return 0;

    // Running out of memory while the structure is built is an init failure that the caller
    // reports; the partly built arrays are released and the solver stays uninitialised.
    try {
        std::vector<int32_t> duplicateOf;
        Adjacency adj = buildAdjacency(nRows_, nOffDiag_, offDiagRow, offDiagCol, duplicateOf);

        perm.assign(nRows_, 0);
        invp.assign(nRows_, 0);
        orderByMinimumDegree(adj, perm, invp);
        if (!findFactorStructure(adj, perm, invp, xlnz, xnzsub, nzsub)) {
            clear();
            return 0;
        }
        std::vector<int32_t>().swap(adj.start);
        std::vector<int32_t>().swap(adj.nodes);

        // Each coefficient lives in column min(pi, pj) at row max(pi, pj) of the factor.
        offDiagPos.assign(nOffDiag_, -1);
        for (int k = 0; k < nOffDiag_; ++k) {
            if (offDiagRow[k] == offDiagCol[k] || duplicateOf[k] >= 0) continue;
            const int32_t pi = invp[offDiagRow[k]];
            const int32_t pj = invp[offDiagCol[k]];
            const int32_t c = std::min(pi, pj);
            const int32_t r = std::max(pi, pj);
            const int32_t* sub = nzsub.data() + xnzsub[c];
            const int32_t* found = std::lower_bound(sub, sub + (xlnz[c + 1] - xlnz[c]), r);
            offDiagPos[k] = xlnz[c] + static_cast<int32_t>(found - sub);
        }
        for (int k = 0; k < nOffDiag_; ++k)
            if (duplicateOf[k] >= 0) offDiagPos[k] = offDiagPos[duplicateOf[k]];

        nnzL = xlnz[nRows_];
        lnz.assign(nnzL, 0.0);
        diag.assign(nRows_, 0.0);
        inverseDiag.assign(nRows_, 0.0);
        rhs.assign(nRows_, 0.0);
        temp.assign(nRows_, 0.0);
        forward.assign(nRows_, 0.0);
        findUpdateLists();
    } catch (const std::bad_alloc&) {
        clear();
        return 0;
    }
    nRows = nRows_;
    nOffDiag = nOffDiag_;
    initialised = true;
    return 1;
}

void SparspakSolver::clear() {
    initialised = false;
    factorised = false;
    nRows = 0;
    nOffDiag = 0;
    nnzL = 0;
    for (auto* v : {&perm, &invp, &xlnz, &xnzsub, &nzsub, &offDiagPos, &rowOf, &rowStart, &rowEntry,
                    &rowColumn})
        std::vector<int32_t>().swap(*v);
    std::vector<uint8_t>().swap(columnSums);
    std::vector<uint8_t>().swap(chained);
    for (auto* v : {&lnz, &diag, &inverseDiag, &rhs, &temp, &forward})
        std::vector<double>().swap(*v);
}

void SparspakSolver::reset() {
    factorised = false;
    std::fill(diag.begin(), diag.end(), 0.0);
    std::fill(rhs.begin(), rhs.end(), 0.0);
    std::fill(lnz.begin(), lnz.end(), 0.0);
}

void SparspakSolver::setCoefficients(int, int, const double* diagValues,
                                     const double* offDiagValues, const double* rhsValues) {
    if (!initialised) return;
    factorised = false;
    std::fill(lnz.begin(), lnz.end(), 0.0);
    const int32_t* place = offDiagPos.data();
    for (int32_t k = 0; k < nOffDiag; ++k) {
        if (place[k] >= 0) lnz[place[k]] += offDiagValues[k];
    }
    const int32_t* position = invp.data();
    for (int32_t r = 0; r < nRows; ++r) {
        diag[position[r]] = diagValues[r];
        rhs[position[r]] = rhsValues[r];
    }
}

int SparspakSolver::solve(int, double* x) {
    if (!initialised) throw SystemError(SystemError::SOLVER_NOT_INITIALIZED);
    factorised = false;
    const int32_t failed = factorise();
    if (failed >= 0) return perm[failed];
    factorised = true;
    substituteBack(x);
    return -1;
}

int SparspakSolver::resolve(const double* rhsValues, double* x) {
    if (!factorised) return 0;
    if (nRows > SMALL_ROWS || nnzL > SMALL_ENTRIES) {
        substituteByColumns(rhsValues, x);
        return 1;
    }
    substituteForward(rhsValues);
    substituteBack(x);
    return 1;
}

// The row of every factor entry, and the entries of each row in column order: the columns that
// update a column, found once for the structure so that a factorisation follows fixed lists.
void SparspakSolver::findUpdateLists() {
    const int32_t n = static_cast<int32_t>(xlnz.size()) - 1;
    rowOf.assign(nnzL, 0);
    rowStart.assign(n + 1, 0);
    for (int32_t c = 0; c < n; ++c) {
        const int32_t shift = xnzsub[c] - xlnz[c];
        for (int32_t i = xlnz[c]; i < xlnz[c + 1]; ++i) {
            rowOf[i] = nzsub[shift + i];
            ++rowStart[rowOf[i] + 1];
        }
    }
    for (int32_t r = 0; r < n; ++r) rowStart[r + 1] += rowStart[r];
    rowEntry.assign(nnzL, 0);
    rowColumn.assign(nnzL, 0);
    std::vector<int32_t> fill(rowStart.begin(), rowStart.end() - 1);
    for (int32_t c = 0; c < n; ++c) {
        for (int32_t i = xlnz[c]; i < xlnz[c + 1]; ++i) {
            const int32_t at = fill[rowOf[i]]++;
            rowEntry[at] = i;
            rowColumn[at] = c;
        }
    }
    columnSums.assign(rowStart.size() - 1, 0);
    for (int32_t k = 0; k < n; ++k)
        for (int32_t u = rowStart[k]; u < rowStart[k + 1]; ++u)
            if (rowEntry[u] + 1 < xlnz[rowColumn[u] + 1]) columnSums[k] = 1;
    // On a large structure the flags' pattern is too long for branch prediction to learn, and
    // missed branches would cost more than the registers save: none is chained there.
    chained.assign(rowStart.size(), 0); // and one past the last row, never chained
    if (n > SMALL_ROWS || nnzL > SMALL_ENTRIES) return;
    for (int32_t k = 1; k < n; ++k)
        if (rowStart[k + 1] > rowStart[k] && rowColumn[rowStart[k + 1] - 1] == k - 1)
            chained[k] = 1;
}

// Left-looking factorisation L D L' without square roots. Column k gathers, from every earlier
// column j with an entry in row k, that column's entries below row k times l(k,j) d(j), then is
// divided by its pivot d(k). The unit diagonal of L is implied; diag ends up holding D. Row k's
// entries are those that the forward substitution needs for z(k), so it is done on the way, by
// rows: z(k) takes its terms in column order, as a pass by columns would give them. The right-hand
// side is left as it was, so that a failed solve changes nothing of it.
// Most columns are updated by the column just before them (the ordering eliminates along chains
// of nodes), so the way from one pivot through its division to the next pivot is what the pass
// waits on: that column's first entry, pivot and z are handed on in registers, not through a
// store and a load. Every sum still takes its terms in column order, so the factor is the same to
// the bit.
int32_t SparspakSolver::factorise() {
    const int32_t n = nRows;
    const int32_t* const colStart = xlnz.data();
    const int32_t* const row = rowOf.data();
    const int32_t* const updateStart = rowStart.data();
    const int32_t* const entry = rowEntry.data();
    const int32_t* const column = rowColumn.data();
    const uint8_t* const sums = columnSums.data();
    double* const l = lnz.data();
    double* const d = diag.data();
    double* const dInverse = inverseDiag.data();
    double* const acc = temp.data();
    const double* const b = rhs.data();
    double* const z = forward.data();
    const uint8_t* const fromPrevious = chained.data();
    double previousFirst = 0.0;
    double previousPivot = 0.0;
    double previousZ = 0.0;
    for (int32_t k = 0; k < n; ++k) {
        double pivot = d[k];
        double zk = b[k];
        const int32_t chain = fromPrevious[k];
        for (int32_t u = updateStart[k]; u < updateStart[k + 1] - chain; ++u) {
            const int32_t p = entry[u];
            const int32_t j = column[u];
            const double lkj = l[p];
            const double w = lkj * d[j];
            pivot -= w * lkj;
            zk -= lkj * z[j];
            for (int32_t i = p + 1; i < colStart[j + 1]; ++i) acc[row[i]] += w * l[i];
        }
        if (chain) {
            const double lkj = previousFirst;
            const double w = lkj * previousPivot;
            pivot -= w * lkj;
            zk -= lkj * previousZ;
            for (int32_t i = colStart[k - 1] + 1; i < colStart[k]; ++i) acc[row[i]] += w * l[i];
        }
        z[k] = zk;

        // A pivot that is not a positive finite number means the matrix is not positive
        // definite (or carries a NaN); one so small that its inverse overflows cannot be used
        // either. A positive pivot has a positive inverse, so both are usable exactly when they
        // are at most the largest finite number: one branch for the three tests. The accumulator
        // is cleared for the next fill.
        const double inverse = 1.0 / pivot;
        constexpr double largest = std::numeric_limits<double>::max();
        if (!((pivot > 0.0) & (pivot <= largest) & (inverse <= largest))) {
            std::fill(temp.begin(), temp.end(), 0.0);
            return k;
        }
        d[k] = pivot;
        dInverse[k] = inverse;
        previousPivot = pivot;
        previousZ = zk;
        const int32_t first = colStart[k];
        const int32_t last = colStart[k + 1];
        if (first == last) continue;
        // A column that took no products has nothing to subtract (l - 0 is l to the bit).
        if (sums[k]) {
            const int32_t r0 = row[first];
            previousFirst = (l[first] - acc[r0]) * inverse;
            l[first] = previousFirst;
            acc[r0] = 0.0;
            for (int32_t i = first + 1; i < last; ++i) {
                const int32_t r = row[i];
                l[i] = (l[i] - acc[r]) * inverse;
                acc[r] = 0.0;
            }
        } else {
            previousFirst = l[first] * inverse;
            l[first] = previousFirst;
            for (int32_t i = first + 1; i < last; ++i) l[i] *= inverse;
        }
    }
    return -1;
}

// z(k) = b(k) - sum of l(k,j) z(j) over row k's entries in column order; z(k - 1), often the
// last term, is taken from a register. Reads the factor by rows, which a small factor, held in
// the caches, allows; a large one goes by columns (substituteByColumns).
void SparspakSolver::substituteForward(const double* values) {
    const int32_t n = nRows;
    const int32_t* const updateStart = rowStart.data();
    const int32_t* const entry = rowEntry.data();
    const int32_t* const column = rowColumn.data();
    const int32_t* const node = perm.data();
    const double* const l = lnz.data();
    const uint8_t* const fromPrevious = chained.data();
    double* const z = forward.data();
    double previousZ = 0.0;
    for (int32_t k = 0; k < n; ++k) {
        double zk = values[node[k]];
        const int32_t chain = fromPrevious[k];
        const int32_t end = updateStart[k + 1] - chain;
        for (int32_t u = updateStart[k]; u < end; ++u) zk -= l[entry[u]] * z[column[u]];
        if (chain) zk -= l[entry[end]] * previousZ;
        z[k] = zk;
        previousZ = zk;
    }
}

// Both substitutions by columns, as the factor is stored, in place in rhs: forward, each z(k) is
// taken off the rows below it in column k once its row has all its terms, then y(k) = z(k) / D;
// backward, each x(k) gathers the rows below it. Every sum takes its terms in the same order as
// the passes by rows, so the answer is the same to the bit.
void SparspakSolver::substituteByColumns(const double* values, double* x) {
    const int32_t n = nRows;
    const int32_t* const colStart = xlnz.data();
    const int32_t* const row = rowOf.data();
    const int32_t* const position = invp.data();
    const double* const l = lnz.data();
    const double* const dInverse = inverseDiag.data();
    double* const b = rhs.data();
    for (int32_t r = 0; r < n; ++r) b[position[r]] = values[r];
    for (int32_t k = 0; k < n; ++k) {
        const double z = b[k];
        for (int32_t i = colStart[k]; i < colStart[k + 1]; ++i) b[row[i]] -= l[i] * z;
        b[k] = z * dInverse[k];
    }
    for (int32_t k = n - 1; k >= 0; --k) {
        double s = b[k];
        for (int32_t i = colStart[k]; i < colStart[k + 1]; ++i) s -= l[i] * b[row[i]];
        b[k] = s;
    }
    for (int32_t r = 0; r < n; ++r) x[r] = b[position[r]];
}

// y = z / D, then L' x = y from the last row up, each solution value written where the next
// rows read it and to its node; x(k + 1), often the first term, is taken from a register.
void SparspakSolver::substituteBack(double* x) {
    const int32_t n = nRows;
    const int32_t* const colStart = xlnz.data();
    const int32_t* const row = rowOf.data();
    const int32_t* const node = perm.data();
    const double* const l = lnz.data();
    const double* const dInverse = inverseDiag.data();
    const double* const z = forward.data();
    const uint8_t* const fromNext = chained.data() + 1;
    double* const b = rhs.data();
    double nextX = 0.0;
    for (int32_t k = n - 1; k >= 0; --k) {
        double s = z[k] * dInverse[k];
        int32_t i = colStart[k];
        if (fromNext[k]) s -= l[i++] * nextX;
        for (; i < colStart[k + 1]; ++i) s -= l[i] * b[row[i]];
        b[k] = s;
        x[node[k]] = s;
        nextX = s;
    }
}
