#include "Tank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "Curve.h"
#include "Errors.h"
#include "Network.h"

Tank::Tank(const std::string& name) : Node(name) {
    fullDemand = 0.0;
    fixedGrade = true;
}

bool Tank::refersTo(Element* other) {
    if (other == nullptr || other == this) return false;
    if (Node::refersTo(other)) return true;
    return volumeCurve && other == volumeCurve;
}

void Tank::convertUnits(Network* network) {
    lengthFactor = network->ucf(Units::LENGTH);
    initialHead /= lengthFactor;
    minimumHead /= lengthFactor;
    maximumHead /= lengthFactor;
    diameter /= lengthFactor;
    area = diameter * PI * diameter * 0.25;
    elevation /= network->ucf(Units::LENGTH);
    givenMinimumVolume /= network->ucf(Units::VOLUME);
    minimumVolume = givenMinimumVolume;
    initialQuality /= network->ucf(Units::CONCEN);
    if (bulkCoeff == UNSET_VALUE) bulkCoeff = network->option(Options::BULK_COEFF);
}

void Tank::initialize(Network*) {
    outflow = 0.0;
    pastOutflow = 0.0;
    quality = initialQuality;
    head = initialHead;
    pastHead = initialHead;
    // Worked out afresh from the given value at every initialisation, so that a changed level
    // or shape takes effect and the given value itself is never replaced.
    minimumVolume = givenMinimumVolume;
    if (volumeCurve) {
        area = curveArea(initialHead);
        minimumVolume = findVolume(minimumHead);
    } else if (minimumVolume == 0.0) {
        minimumVolume = (minimumHead - elevation) * area;
    }
    volume = findVolume(head);
    // The previous step's volume starts as the current one, not as 0, so nothing that reads it
    // before the first step sees an empty tank.
    pastVolume = volume;
    maximumVolume = findVolume(maximumHead);
    fixedGrade = true;
    // A tank that starts on a limit holds it like one that has just reached it.
    closedLinkFlow = 0.0;
    standsClosed = false;
    limitReached = head >= maximumHead ? AT_MAXIMUM : head <= minimumHead ? AT_MINIMUM : NO_LIMIT;
    onLimit = limitReached != NO_LIMIT;
}

double Tank::curveArea(double h) const {
    double slope = 0.0;
    double intercept = 0.0;
    volumeCurve->findSegment((h - elevation) * lengthFactor, slope, intercept);
    return slope / lengthFactor / lengthFactor;
}

double Tank::findVolume(double h) const {
    double level = h - elevation;
    if (volumeCurve) {
        // The curve holds user units: level in length units, volume in length units cubed.
        double scaledLevel = level * lengthFactor;
        double slope = 0.0;
        double intercept = 0.0;
        volumeCurve->findSegment(scaledLevel, slope, intercept);
        return (slope * scaledLevel + intercept) / (lengthFactor * lengthFactor * lengthFactor);
    }
    if (minimumVolume > 0.0) return minimumVolume + area * std::max(h - minimumHead, 0.0);
    return area * level + minimumVolume;
}

double Tank::findHead(double v) const {
    if (volumeCurve) {
        double cube = lengthFactor * lengthFactor * lengthFactor;
        return volumeCurve->getXofY(v * cube) / lengthFactor + elevation;
    }
    // A tank without surface area cannot change level; keep it at its bottom rather than
    // divide by zero.
    if (area <= 0.0) return minimumHead;
    return minimumHead + std::max(v - minimumVolume, 0.0) / area;
}

void Tank::updateArea() {
    if (volumeCurve) area = curveArea(head);
}

void Tank::updateVolume(int dt) {
    // Within its limits the volume is the sum of what flowed in, exactly. A step stops at the
    // last whole second before a limit, so only a limit less than a second away, or a tank that
    // a solver left free (time weighting) with nothing closed at its limits, takes it past one:
    // what it cannot hold spills, and what it does not hold it does not give.
    const double q = outflow;
    volume += dt * q;
    LimitState reached = NO_LIMIT;
    if (volume > maximumVolume) {
        volume = maximumVolume;
        reached = AT_MAXIMUM;
    } else if (volume < minimumVolume) {
        volume = minimumVolume;
        reached = AT_MINIMUM;
    } else if (q < 0.0 && volume + q <= minimumVolume) {
        // The limit it moves towards is tested one second of net inflow ahead: a tank that
        // would reach it within the next second has reached it, since the clock cannot stop
        // any nearer to it.
        reached = AT_MINIMUM;
    } else if (q > 0.0 && volume + q >= maximumVolume) {
        reached = AT_MAXIMUM;
    }
    if (reached != NO_LIMIT) {
        limitReached = reached;
        onLimit = true;
    } else if (!(onLimit && isStanding())) {
        // It stays on its limit until its net inflow turns, and only then follows its volume.
        onLimit = false;
    }
    if (onLimit)
        head = limitReached == AT_MAXIMUM ? maximumHead : minimumHead;
    else
        head = findHead(volume);
}

int Tank::timeToVolume(double v) const {
    v = std::max(v, minimumVolume);
    v = std::min(v, maximumVolume);
    double dv = v - volume;
    if (outflow * dv <= 0.0) return -1;
    double seconds = dv / outflow + 0.5;
    // A time beyond the 32-bit clock is as good as never.
    if (!(seconds < static_cast<double>(std::numeric_limits<int32_t>::max()))) return -1;
    return static_cast<int>(seconds);
}

int Tank::timeToLimit() const {
    if (isStanding()) return -1;
    // No step can end on a limit of a range the tank crosses within a second; it stands behind
    // closed links (isClosed), or, free in the solver, is held within its limits.
    if (crossesRangeInASecond(outflow)) return -1;
    const LimitState toward = outflow > 0.0 ? AT_MAXIMUM : AT_MINIMUM;
    if (onLimit && limitReached == toward) return -1;
    const double dv = (toward == AT_MAXIMUM ? maximumVolume : minimumVolume) - volume;
    if (outflow * dv <= 0.0) return -1;
    // Whole seconds, so that the step ends on the near side of the limit and the one-second
    // look-ahead of updateVolume puts the tank on it; a limit less than a second away still
    // takes a step of one second.
    const double seconds = std::floor(dv / outflow);
    if (!(seconds < static_cast<double>(std::numeric_limits<int32_t>::max()))) return -1;
    return std::max(1, static_cast<int>(seconds));
}

void Tank::releaseLimit() {
    if (!onLimit) limitReached = NO_LIMIT;
}

bool Tank::isClosed(double flow) {
    if (!fixedGrade) return false;
    // The net inflow is that of the solution the status check is looking at. Once it would
    // carry the tank across its whole range within a second, the tank could neither stop on a
    // limit nor hold or give that water: it stands with every link closed for the rest of the
    // time point. What its closed links then carry no longer counts, or it would open again.
    if (!standsClosed && crossesRangeInASecond(outflow)) standsClosed = true;
    if (standsClosed) return true;
    const bool full = head >= maximumHead || limitReached == AT_MAXIMUM;
    const bool empty = head <= minimumHead || limitReached == AT_MINIMUM;
    return (full && flow < 0.0) || (empty && flow > 0.0);
}

void Tank::validate() {
    if (diameter == 0.0 && volumeCurve == nullptr) {
        throw NetworkError(NetworkError::INVALID_VOLUME_CURVE, name);
    }
    if (volumeCurve) {
        const std::vector<double>& levels = volumeCurve->x;
        if (levels.size() < 2 || volumeCurve->y.size() != levels.size()) {
            throw NetworkError(NetworkError::INVALID_VOLUME_CURVE, name);
        }
        // The volume is read between points by level; a level that does not rise makes
        // that reading meaningless.
        for (std::size_t i = 1; i < levels.size(); ++i) {
            if (!(levels[i] > levels[i - 1])) {
                throw NetworkError(NetworkError::INVALID_VOLUME_CURVE, name);
            }
        }
        minimumHead = std::max(minimumHead, levels.front() / lengthFactor + elevation);
        maximumHead = std::min(maximumHead, levels.back() / lengthFactor + elevation);
    }
    if (minimumHead > maximumHead) {
        throw NetworkError(NetworkError::INVALID_TANK_LEVELS, name);
    }
    initialHead = std::max(minimumHead, std::min(initialHead, maximumHead));
}
