// An emitter is an opening at a junction (a sprinkler, a leak) whose discharge grows with the
// pressure there: flow = coefficient x pattern factor x pressure ^ exponent.
#pragma once

class Junction;
class Network;
class Pattern;

class Emitter {
public:
    // Gives the junction an emitter when it has none, then sets its three values; false only
    // when the emitter could not be made.
    static bool addEmitter(Junction* junction, double coefficient, double exponent,
                           Pattern* pattern);

    // An exponent left unset takes the network's emitter exponent option here.
    void convertUnits(Network* network);
    // Discharge at pressure head h (ft); slope receives d(flow)/dh.
    double findFlowRate(double h, double& slope);

    double flowCoeff = 0.0;         // cfs / ft^exponent after conversion
    double exponent = 0.0;          // UNSET_VALUE until converted when the input gave none
    Pattern* timePattern = nullptr; // may be null
};
