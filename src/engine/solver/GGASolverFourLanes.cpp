// The solver's passes that work four links or nodes at a time with the processor's four-lane
// (AVX2) instructions. Each stands for the loop one at a time that it is named after, in
// GGASolver.cpp, and opens with the rule it keeps: every lane does what that loop does for its
// element, operation for operation and in the same order, so that the answers are the same to the
// bit. Groups a lane cannot take as they stand, and the elements left over, go through the loop
// itself.
#include "GGASolver.h"

#ifdef GGA_BY_FOURS

#include <immintrin.h>

#include <cstring>

#include "FrictionPowerSeries.h"
#include "HeadLossModel.h"
#include "Node.h"

using namespace FrictionPowerSeries;

namespace {

constexpr double MIN_GRADIENT = HeadLossModel::MIN_GRADIENT;
constexpr double HW_EXPONENT = HW_HeadLossModel::EXPONENT;

// c0 + e c1 in every lane, the pairs of terms of the series.
__attribute__((target("avx2"))) inline __m256d termPair(__m256d e, double c0, double c1) {
    return _mm256_add_pd(_mm256_set1_pd(c0), _mm256_mul_pd(e, _mm256_set1_pd(c1)));
}

} // namespace

// The same operations in the same order as findPipeHeadLosses, four neighbouring pipes at a time.
// Each lane does what findPipeHeadLoss does, operation for operation (no fused multiply-add), so
// that the results are the same to the bit. A group of four that is not four neighbouring links or
// has a check valve goes through findPipeHeadLosses one pipe at a time, and so does a pipe whose
// flow is out of the series' reach.
__attribute__((target("avx2"))) void GGASolver::findOpenPipeHeadLossesByFours(const double* q) {
    const int32_t* const pipes = openPipes.begin();
    const int count = static_cast<int>(openPipes.end() - pipes);
    double* const lastFlow = lossFlow.data();
    const double* const inverse = frictionInverse.data();
    const double* const knownPower = frictionPower.data();
    const double* const r = resistance.data();
    const double* const m = minorLoss.data();
    const uint8_t* const check = checkValve.data();
    double* const loss = headLoss.data();
    double* const g = gradient.data();
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d reach = _mm256_set1_pd(SERIES_RANGE);
    const __m256d minGradient = _mm256_set1_pd(MIN_GRADIENT);
    const __m256d exponent = _mm256_set1_pd(HW_EXPONENT);
    const __m256d two = _mm256_set1_pd(2.0);
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        const int i = pipes[k];
        uint32_t checks = 0;
        std::memcpy(&checks, check + i, sizeof checks);
        if (pipes[k + 3] != i + 3 || checks != 0) {
            findPipeHeadLosses(pipes + k, pipes + k + 4, q);
            continue;
        }
        const __m256d flows = _mm256_loadu_pd(q + i);
        const int known =
            _mm256_movemask_pd(_mm256_cmp_pd(flows, _mm256_loadu_pd(lastFlow + i), _CMP_EQ_OQ));
        if (known == 0xF) continue;
        const __m256d a = _mm256_andnot_pd(sign, flows);
        const __m256d e = _mm256_sub_pd(_mm256_mul_pd(a, _mm256_loadu_pd(inverse + i)), one);
        const int near =
            _mm256_movemask_pd(_mm256_cmp_pd(_mm256_andnot_pd(sign, e), reach, _CMP_LE_OQ));
        // The lanes the series serves; a flow out of its reach is worked out on its own.
        const int served = near & ~known & 0xF;
        const int far = ~near & ~known & 0xF;
        if (served == 0) {
            for (int j = 0; j < 4; ++j) {
                if (far & (1 << j)) findPipeHeadLosses(pipes + k + j, pipes + k + j + 1, q);
            }
            continue;
        }
        const __m256d e2 = _mm256_mul_pd(e, e);
        const __m256d e4 = _mm256_mul_pd(e2, e2);
        const __m256d terms0to3 = _mm256_add_pd(termPair(e, 1.0, SERIES_1),
                                                _mm256_mul_pd(e2, termPair(e, SERIES_2, SERIES_3)));
        const __m256d terms4to7 = _mm256_add_pd(termPair(e, SERIES_4, SERIES_5),
                                                _mm256_mul_pd(e2, termPair(e, SERIES_6, SERIES_7)));
        const __m256d terms8to10 = _mm256_add_pd(termPair(e, SERIES_8, SERIES_9),
                                                 _mm256_mul_pd(e2, _mm256_set1_pd(SERIES_10)));
        const __m256d power =
            _mm256_mul_pd(_mm256_loadu_pd(knownPower + i),
                          _mm256_add_pd(_mm256_add_pd(terms0to3, _mm256_mul_pd(e4, terms4to7)),
                                        _mm256_mul_pd(_mm256_mul_pd(e4, e4), terms8to10)));
        const __m256d rPower = _mm256_mul_pd(_mm256_loadu_pd(r + i), power);
        __m256d slope = _mm256_mul_pd(exponent, rPower);
        const __m256d flat = _mm256_cmp_pd(slope, minGradient, _CMP_LT_OQ);
        slope = _mm256_blendv_pd(slope, minGradient, flat);
        __m256d h = _mm256_blendv_pd(_mm256_mul_pd(rPower, a), _mm256_mul_pd(a, minGradient), flat);
        const __m256d mi = _mm256_loadu_pd(m + i);
        const __m256d minor = _mm256_cmp_pd(mi, zero, _CMP_GT_OQ);
        h = _mm256_blendv_pd(h, _mm256_add_pd(h, _mm256_mul_pd(_mm256_mul_pd(mi, a), a)), minor);
        slope = _mm256_blendv_pd(
            slope, _mm256_add_pd(slope, _mm256_mul_pd(_mm256_mul_pd(two, mi), a)), minor);
        h = _mm256_or_pd(_mm256_andnot_pd(sign, h), _mm256_and_pd(sign, flows));
        if (served == 0xF) {
            _mm256_storeu_pd(lastFlow + i, flows);
            _mm256_storeu_pd(loss + i, h);
            _mm256_storeu_pd(g + i, slope);
            continue;
        }
        // Only the lanes the series served take new figures, as findPipeHeadLoss leaves a pipe
        // whose flow has not moved; the others are written back as they were.
        const __m256i bits = _mm256_set_epi64x(8, 4, 2, 1);
        const __m256d lanes = _mm256_castsi256_pd(
            _mm256_cmpeq_epi64(_mm256_and_si256(_mm256_set1_epi64x(served), bits), bits));
        _mm256_storeu_pd(lastFlow + i,
                         _mm256_blendv_pd(_mm256_loadu_pd(lastFlow + i), flows, lanes));
        _mm256_storeu_pd(loss + i, _mm256_blendv_pd(_mm256_loadu_pd(loss + i), h, lanes));
        _mm256_storeu_pd(g + i, _mm256_blendv_pd(_mm256_loadu_pd(g + i), slope, lanes));
        for (int j = 0; j < 4; ++j) {
            if (far & (1 << j)) findPipeHeadLosses(pipes + k + j, pipes + k + j + 1, q);
        }
    }
    findPipeHeadLosses(pipes + k, pipes + count, q);
}

// The same operations in the same order as findFullDemandOutflows, four nodes at a time.
// Each lane does what findFullDemandOutflows does for its node; the squares are added one by one
// in node order and a new largest imbalance is looked for lane by lane, so that every figure is the
// same to the bit. A group with a junction held at its minimum pressure, and the nodes left over,
// go through findFullDemandOutflows.
__attribute__((target("avx2"))) void GGASolver::findFullDemandOutflowsByFours(NodeErrors* errors) {
    double* const x = xQ.data();
    double* const out = outflow.data();
    double* const outGradient = outflowGradient.data();
    double* const actual = actualDemand.data();
    const double* const full = fullDemand.data();
    const uint8_t* const kind = nodeKind.data();
    const uint8_t* const fixed = fixedGrade.data();
    const uint8_t* const held = valveHeld.data();
    const __m256d zero = _mm256_setzero_pd();
    const __m256d sign = _mm256_set1_pd(-0.0);
    double largest = 0.0;
    int32_t largestNode = -1;
    double largestHeld = 0.0;
    double squareSum = 0.0;
    alignas(32) double squares[4];
    alignas(32) double sizes[4];
    int i = 0;
    for (; i + 4 <= nodeCount; i += 4) {
        uint32_t kinds = 0;
        uint32_t fixedOnes = 0;
        uint32_t heldOnes = 0;
        std::memcpy(&kinds, kind + i, sizeof kinds);
        std::memcpy(&fixedOnes, fixed + i, sizeof fixedOnes);
        std::memcpy(&heldOnes, held + i, sizeof heldOnes);
        // A byte each: the kinds are 0 to 2, the flags 0 or 1. A junction's kind byte is 0.
        static_assert(Node::JUNCTION == 0 && Node::TANK == 1 && Node::RESERVOIR == 2,
                      "node kinds fit in two bits, a junction's being 0");
        constexpr uint32_t ONES = 0x01010101u;
        const uint32_t junctions = ((kinds | (kinds >> 1)) & ONES) ^ ONES;
        if ((junctions & fixedOnes & ~heldOnes) != 0) {
            const NodeErrors running = findFullDemandOutflows(
                i, i + 4, errors != nullptr, {largest, largestNode, largestHeld, squareSum});
            largest = running.largest;
            largestNode = running.largestNode;
            largestHeld = running.largestHeld;
            squareSum = running.squareSum;
            continue;
        }
        const __m256i junction =
            _mm256_cmpeq_epi64(_mm256_cvtepu8_epi64(_mm_cvtsi32_si128(static_cast<int>(kinds))),
                               _mm256_set1_epi64x(Node::JUNCTION));
        const __m256d isJunction = _mm256_castsi256_pd(junction);
        const __m256d xv = _mm256_loadu_pd(x + i);
        const __m256d fv = _mm256_loadu_pd(full + i);
        const __m256d left = _mm256_blendv_pd(zero, _mm256_sub_pd(xv, fv), isJunction);
        _mm256_storeu_pd(out + i, _mm256_blendv_pd(xv, _mm256_add_pd(zero, fv), isJunction));
        _mm256_storeu_pd(outGradient + i, zero);
        _mm256_storeu_pd(x + i, left);
        _mm256_storeu_pd(actual + i, _mm256_blendv_pd(_mm256_loadu_pd(actual + i), fv, isJunction));
        if (errors == nullptr) continue;
        _mm256_store_pd(squares, _mm256_mul_pd(left, left));
        squareSum += squares[0];
        squareSum += squares[1];
        squareSum += squares[2];
        squareSum += squares[3];
        const __m256d size = _mm256_andnot_pd(sign, left);
        const bool larger =
            _mm256_movemask_pd(_mm256_cmp_pd(size, _mm256_set1_pd(largest), _CMP_GT_OQ)) != 0;
        if (!larger && heldOnes == 0) continue;
        _mm256_store_pd(sizes, size);
        for (int j = 0; j < 4; ++j) {
            if (held[i + j] && sizes[j] > largestHeld) largestHeld = sizes[j];
            if (sizes[j] > largest) {
                largest = sizes[j];
                largestNode = i + j;
            }
        }
    }
    const NodeErrors running = findFullDemandOutflows(
        i, nodeCount, errors != nullptr, {largest, largestNode, largestHeld, squareSum});
    if (errors != nullptr) *errors = running;
}

// The same operations in the same order as addNodeTerms, four nodes at a time.
// Each lane does what addNodeTerms does for its node; a group with a free tank goes through
// addNodeTerms. Returns the first node left over.
__attribute__((target("avx2"))) int GGASolver::addNodeTermsByFours() {
    double* const x = xQ.data();
    double* const d = diag.data();
    double* const b = rhs.data();
    const double* const h = head.data();
    const uint8_t* const fixed = fixedGrade.data();
    const uint8_t* const kind = nodeKind.data();
    const double* const out = outflow.data();
    const double* const outGradient = outflowGradient.data();
    const __m256d one = _mm256_set1_pd(1.0);
    int i = 0;
    for (; i + 4 <= nodeCount; i += 4) {
        bool freeTank = false;
        for (int j = i; j < i + 4; ++j) freeTank = freeTank || (kind[j] == Node::TANK && !fixed[j]);
        if (freeTank) {
            addNodeTerms(i, i + 4);
            continue;
        }
        uint32_t kinds = 0;
        uint32_t fixedOnes = 0;
        std::memcpy(&kinds, kind + i, sizeof kinds);
        std::memcpy(&fixedOnes, fixed + i, sizeof fixedOnes);
        const __m256d junction = _mm256_castsi256_pd(
            _mm256_cmpeq_epi64(_mm256_cvtepu8_epi64(_mm_cvtsi32_si128(static_cast<int>(kinds))),
                               _mm256_set1_epi64x(Node::JUNCTION)));
        const __m256d fixedHead = _mm256_castsi256_pd(
            _mm256_cmpgt_epi64(_mm256_cvtepu8_epi64(_mm_cvtsi32_si128(static_cast<int>(fixedOnes))),
                               _mm256_setzero_si256()));
        const __m256d xv = _mm256_loadu_pd(x + i);
        const __m256d left =
            _mm256_blendv_pd(xv, _mm256_sub_pd(xv, _mm256_loadu_pd(out + i)), junction);
        _mm256_storeu_pd(x + i, left);
        const __m256d hv = _mm256_loadu_pd(h + i);
        const __m256d og = _mm256_loadu_pd(outGradient + i);
        const __m256d dv = _mm256_loadu_pd(d + i);
        const __m256d bv = _mm256_loadu_pd(b + i);
        // A free node that is not a tank is a junction.
        const __m256d freeD = _mm256_add_pd(dv, og);
        const __m256d freeB = _mm256_add_pd(_mm256_add_pd(bv, _mm256_mul_pd(hv, og)), left);
        _mm256_storeu_pd(d + i, _mm256_blendv_pd(freeD, one, fixedHead));
        _mm256_storeu_pd(b + i, _mm256_blendv_pd(freeB, hv, fixedHead));
    }
    return i;
}

// The same operations in the same order as findLinkFlowChanges, four links at a time.
// Each lane does what findLinkFlowChanges does for its link; a group with a constant-power pump
// goes through findLinkFlowChanges. Returns the first link left over.
__attribute__((target("avx2"))) int GGASolver::findLinkFlowChangesByFours() {
    const int32_t* const from = fromIndex.data();
    const int32_t* const to = toIndex.data();
    const uint8_t* const halved = powerPump.data();
    const double* const next = newHead.data();
    const double* const loss = headLoss.data();
    const double* const g = gradient.data();
    double* const change = dQ.data();
    const __m256d zero = _mm256_setzero_pd();
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    int i = 0;
    for (; i + 4 <= linkCount; i += 4) {
        uint32_t pumps = 0;
        std::memcpy(&pumps, halved + i, sizeof pumps);
        if (pumps != 0) {
            findLinkFlowChanges(i, i + 4);
            continue;
        }
        const __m256d gv = _mm256_loadu_pd(g + i);
        const __m128i n1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i n2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        const __m256d newDh = _mm256_sub_pd(_mm256_mask_i32gather_pd(zero, next, n1, all, 8),
                                            _mm256_mask_i32gather_pd(zero, next, n2, all, 8));
        const __m256d decrease = _mm256_div_pd(_mm256_sub_pd(_mm256_loadu_pd(loss + i), newDh), gv);
        // A link without a gradient has no change of its own here.
        _mm256_storeu_pd(change + i, _mm256_blendv_pd(_mm256_xor_pd(decrease, sign), zero,
                                                      _mm256_cmp_pd(gv, zero, _CMP_EQ_OQ)));
    }
    return i;
}

#endif
