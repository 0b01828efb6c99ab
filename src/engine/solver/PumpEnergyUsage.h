// The energy account of one pump over a run: how long it ran and its time-weighted efficiency,
// power, power per unit flow and cost rate, plus its peak power. The report, the results file
// and the result store read it when the run ends.
#pragma once

class Network;
class Pump;

class PumpEnergyUsage {
public:
    // Clears the account at the start of a run, so each run's figures cover that run alone.
    void reset() { *this = PumpEnergyUsage(); }

    // Adds a step of dt seconds at the pump's present operating point; returns the power drawn
    // in that step (kW), 0 when the pump is not running.
    double update(Pump* pump, Network* network, int dt);

    // Wire-to-water efficiency (percent, 1 to 100) at the pump's present flow and speed.
    double findEfficiency(Pump* pump, Network* network);

    double hoursOnline = 0.0; // h the pump ran
    double efficiency = 0.0;  // percent, time-weighted mean
    double kwPerFlow = 0.0;   // kW/cfs, time-weighted mean of power divided by flow
    double kw = 0.0;          // kW, time-weighted mean power
    double peakKw = 0.0;      // kW, largest power of any step
    double costRate = 0.0;    // cost per hour online, time-weighted mean
};
