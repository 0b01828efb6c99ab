#include "QualitySimulator.h"

#include "Errors.h"
#include "Network.h"

void QualitySimulator::open(Network* nw) {
    close();
    network = nw;
    network->createQualModel();
    if (!network->qualModel) return; // no constituent to follow: the simulator stays closed
    // The transport solver is not available in this build, so quality cannot be simulated.
    throw SystemError(SystemError::QUALITY_SOLVER_NOT_OPENED);
}

void QualitySimulator::init() {
    if (state == CLOSED) return;
    state = INITIALIZED;
}

void QualitySimulator::solve(int tstep) {
    if (state != INITIALIZED || tstep == 0) return;
}

void QualitySimulator::close() { state = CLOSED; }
