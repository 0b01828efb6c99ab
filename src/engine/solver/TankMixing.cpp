#include "TankMixing.h"

#include <algorithm>
#include <cmath>

#include "Errors.h"
#include "QualModel.h"
#include "SegmentPool.h"
#include "Tank.h"

Segment* TankMixing::newSegment(SegmentPool* pool, double volume, double quality) {
    Segment* segment = pool->getSegment(volume, quality);
    if (!segment) throw SystemError(SystemError::OUT_OF_MEMORY);
    return segment;
}

void TankMixing::init(Tank* tank, SegmentPool* pool, double tolerance) {
    qualTolerance = tolerance;
    tankQuality = tank->quality;
    mixingVolume = tank->maximumVolume * mixingFraction;
    // The single segment is both the oldest and the newest water: plug-flow inflow must queue
    // behind it rather than replace it.
    firstSegment = newSegment(pool, tank->volume, tankQuality);
    lastSegment = firstSegment;
    if (model == MIX2) {
        // Whatever the mixing zone cannot hold starts in the stagnant zone below it.
        const double stagnant = std::max(tank->volume - mixingVolume, 0.0);
        firstSegment->volume = stagnant;
        lastSegment = newSegment(pool, tank->volume - stagnant, tankQuality);
        firstSegment->next = lastSegment;
    }
}

double TankMixing::findQuality(double vNet, double vIn, double wIn, SegmentPool* pool) {
    if (!firstSegment) return tankQuality; // not set up for a run
    switch (model) {
    case MIX2: tankQuality = findTwoCompQuality(vNet, vIn, wIn); break;
    case FIFO: tankQuality = findFifoQuality(vNet, vIn, wIn, pool); break;
    case LIFO: tankQuality = findLifoQuality(vNet, vIn, wIn, pool); break;
    default: tankQuality = findMixedQuality(vNet, vIn, wIn); break;
    }
    return tankQuality;
}

double TankMixing::findMixedQuality(double vNet, double vIn, double wIn) {
    Segment* s = firstSegment;
    if (s->volume + vIn > 0.0) s->quality = (s->volume * s->quality + wIn) / (s->volume + vIn);
    // A tank cannot hold less than nothing, however the step's volumes were rounded.
    s->volume = std::max(s->volume + vNet, 0.0);
    return s->quality;
}

double TankMixing::findTwoCompQuality(double vNet, double vIn, double wIn) {
    Segment* stagnant = firstSegment;
    Segment* mixing = lastSegment;
    if (!mixing || mixing == stagnant)
        return findMixedQuality(vNet, vIn, wIn); // set up as another model

    double moved = 0.0; // ft^3 passed between the zones
    if (vNet > 0.0) {
        // Filling: the inflow mixes into the mixing zone and its overflow tops up the stagnant one.
        if (vIn > 0.0)
            mixing->quality = (mixing->volume * mixing->quality + wIn) / (mixing->volume + vIn);
        moved = std::max(mixing->volume + vNet - mixingVolume, 0.0);
        if (moved > 0.0) {
            stagnant->quality = (moved * mixing->quality + stagnant->volume * stagnant->quality) /
                                (stagnant->volume + moved);
        }
    } else {
        // Draining (or holding level): the stagnant zone empties into the mixing zone first.
        if (vNet < 0.0 && stagnant->volume > 0.0) moved = std::min(-vNet, stagnant->volume);
        if (moved + vIn > 0.0) {
            mixing->quality = (mixing->volume * mixing->quality + wIn + moved * stagnant->quality) /
                              (mixing->volume + vIn + moved);
        }
    }

    if (moved > 0.0 && vNet > 0.0) {
        mixing->volume = mixingVolume;
        stagnant->volume += moved;
    } else if (moved > 0.0) {
        // A stagnant zone that empties within the step leaves the rest of the draining to the
        // mixing zone.
        mixing->volume = std::max(mixing->volume + vNet + moved, 0.0);
        stagnant->volume = std::max(stagnant->volume - moved, 0.0);
    } else if (vNet != 0.0) {
        // Only a mixing zone below its limit changes level alone; at a steady level both zones
        // keep their water.
        mixing->volume = std::clamp(mixing->volume + vNet, 0.0, mixingVolume);
        stagnant->volume = 0.0;
    }
    return mixing->quality;
}

void TankMixing::withdraw(double volume, SegmentPool* pool, double& takenVolume,
                          double& takenMass) {
    while (firstSegment && volume > 0.0) {
        Segment* s = firstSegment;
        const bool whole = volume >= s->volume && s != lastSegment;
        const double e = whole ? s->volume : volume;
        volume -= e;
        takenVolume += e;
        takenMass += e * s->quality;
        if (whole) {
            firstSegment = s->next;
            pool->freeSegment(s);
        } else {
            s->volume = std::max(s->volume - e, 0.0);
        }
    }
}

double TankMixing::findFifoQuality(double vNet, double vIn, double wIn, SegmentPool* pool) {
    // Inflow joins the back of the queue.
    if (vIn > 0.0) {
        const double cIn = wIn / vIn;
        if (lastSegment && std::fabs(lastSegment->quality - cIn) < qualTolerance) {
            // Blended by volume, so the merge keeps the mass that came in.
            lastSegment->quality =
                (lastSegment->volume * lastSegment->quality + wIn) / (lastSegment->volume + vIn);
            lastSegment->volume += vIn;
        } else {
            Segment* s = newSegment(pool, vIn, cIn);
            if (lastSegment)
                lastSegment->next = s;
            else
                firstSegment = s;
            lastSegment = s;
        }
    }
    // Outflow leaves from the front.
    double volume = 0.0;
    double mass = 0.0;
    withdraw(vIn - vNet, pool, volume, mass);
    if (volume > 0.0) return mass / volume;
    return firstSegment ? firstSegment->quality : 0.0;
}

double TankMixing::findLifoQuality(double vNet, double vIn, double wIn, SegmentPool* pool) {
    if (vNet > 0.0) {
        // The net inflow settles on top of the stack.
        const double cIn = vIn > 0.0 ? wIn / vIn : tankQuality;
        if (firstSegment && std::fabs(firstSegment->quality - cIn) < qualTolerance) {
            firstSegment->quality = (firstSegment->volume * firstSegment->quality + vNet * cIn) /
                                    (firstSegment->volume + vNet);
            firstSegment->volume += vNet;
        } else {
            Segment* s = newSegment(pool, vNet, cIn);
            s->next = firstSegment;
            firstSegment = s;
            if (!lastSegment) lastSegment = s;
        }
        // What does not settle passes straight through: the outflow is inflow water.
        return cIn;
    }
    if (vNet < 0.0) {
        // The outflow is the inflow passing through plus the water drawn from the top.
        double volume = 0.0;
        double mass = 0.0;
        withdraw(-vNet, pool, volume, mass);
        if (vIn + volume > 0.0) return (wIn + mass) / (vIn + volume);
    }
    // At a steady level the inflow passes straight through.
    if (vNet == 0.0 && vIn > 0.0) return wIn / vIn;
    return tankQuality;
}

double TankMixing::react(Tank* tank, QualModel* qualModel, double dt) {
    double reacted = 0.0;
    for (Segment* s = firstSegment; s; s = s->next) {
        const double before = s->quality;
        s->quality = qualModel->reactInTank(tank, before, dt);
        reacted += (before - s->quality) * s->volume;
    }
    return reacted;
}

double TankMixing::storedMass() const {
    double mass = 0.0;
    for (const Segment* s = firstSegment; s; s = s->next) mass += s->volume * s->quality;
    return mass;
}
