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
    // The volume is the sum of what flowed in, exactly; only the head is put on a limit. What
    // closed links carry is not water the tank can take beyond a limit or give below one.
    // A tank the solver left free (time weighting) has no links closed at its limits: what
    // it would take beyond one spills, or is never there to give.
    volume += dt * outflow;
    if (isStanding() || !fixedGrade)
        volume = std::max(minimumVolume, std::min(volume, maximumVolume));
    const double v = volume;
    const double q = outflow;
    // The limits are tested one second of net inflow ahead: a tank that would reach one within
    // the next second has reached it, since the clock cannot stop any nearer to it.
    if (minimumVolume >= v + q) {
        limitReached = AT_MINIMUM;
        onLimit = true;
    } else if (v + q >= maximumVolume) {
        limitReached = AT_MAXIMUM;
        onLimit = true;
    } else if (!(onLimit && isStanding())) {
        // It stays on its limit until its net inflow turns, and only then follows its volume.
        onLimit = false;
    }
    if (onLimit)
        head = limitReached == AT_MAXIMUM ? maximumHead : minimumHead;
    else
        head = findHead(v);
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

bool Tank::isClosed(double flow) const {
    if (!fixedGrade) return false;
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
