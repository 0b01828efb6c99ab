#include "PumpEnergyUsage.h"

#include <algorithm>
#include <cmath>

#include "Curve.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Pattern.h"
#include "Pump.h"

namespace {

// Below this flow (cfs) a pump counts as not running.
constexpr double MIN_RUNNING_FLOW = 2.23e-4;

double limitedPercent(double e) { return std::clamp(e, 1.0, 100.0); }

// The current factor of the pattern at an option's index; 1 when the index names no pattern.
double patternFactorAt(Network* network, int index) {
    if (index < 0 || index >= network->count(Element::PATTERN)) return 1.0;
    return network->pattern(index)->currentFactor();
}

} // namespace

double PumpEnergyUsage::findEfficiency(Pump* pump, Network* network) {
    double flow = pump->flow;
    double speed = pump->speed;
    if (flow * speed == 0.0) return 100.0;

    if (!pump->efficCurve) return limitedPercent(network->option(Options::PUMP_EFFICIENCY));

    // The curve is in user flow units and belongs to full speed; at another speed the same
    // point of the curve lies at flow / speed, and the losses grow as speed falls.
    double e = pump->efficCurve->getYofX(flow / speed * network->ucf(Units::FLOW));
    e = 100.0 - std::pow(1.0 / speed, 0.1) * (100.0 - e);
    return limitedPercent(e);
}

double PumpEnergyUsage::update(Pump* pump, Network* network, int dt) {
    if (pump->status == Link::LINK_CLOSED || pump->speed == 0.0 || pump->flow < MIN_RUNNING_FLOW) {
        return 0.0;
    }

    double flow = pump->flow;
    double e = findEfficiency(pump, network);
    double hours = dt / 3600.0;
    double total = hoursOnline + hours;

    // Water power in hp (head gain * flow * specific gravity / 8.814) over the efficiency, in kW.
    double lift = pump->toNode->head - pump->fromNode->head;
    double power =
        lift * flow * network->option(Options::SPEC_GRAVITY) / 8.814 / (e / 100.0) * 0.7457;

    double priceFactor = patternFactorAt(network, network->option(Options::ENERGY_PRICE_PATTERN));
    if (pump->costPattern) priceFactor = pump->costPattern->currentFactor();
    double price =
        (pump->costPerKwh > 0.0) ? pump->costPerKwh : network->option(Options::ENERGY_PRICE);

    // A step of no length adds no time to average over.
    if (total > 0.0) {
        efficiency = (hoursOnline * efficiency + hours * e) / total;
        kw = (hoursOnline * kw + hours * power) / total;
        kwPerFlow = (power / flow * hours + hoursOnline * kwPerFlow) / total;
        costRate = (priceFactor * price * power * hours + costRate * hoursOnline) / total;
        hoursOnline = total;
    }
    if (power > peakKw) peakKw = power;
    return power;
}
