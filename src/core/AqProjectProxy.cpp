/*
 * Resolves the stored address through project() at each call and touches the project only when
 * that gives one. Without a project, the calls that return a code answer 1, the two time getters
 * 0, network() null, and clear() does nothing. The three calls that run time steps also lend the
 * proxy's handler to the project while they last.
 */
#include "AqProjectProxy.h"

#include <utility>

#include "AqNetwork.h"
#include "AqProject.h"

namespace AqNetwork {

namespace {
// What every forwarded operation answers without a project.
const int NO_PROJECT = 1;

// Puts a handler in place of the project's own for one run call and the project's back after.
class LentHandler {
public:
    LentHandler(AqProject& p, const AqProject::UnbalancedHandler& handler)
        : target(handler ? &p : nullptr) {
        // An empty handler leaves target null, so the project keeps its own handler and the
        // destructor has nothing to put back.
        if (!target) return;
        own = target->unbalancedHandler();
        target->setUnbalancedHandler(handler);
    }
    ~LentHandler() {
        // Runs during stack unwinding too, so a handler that throws out of a run still leaves the
        // project with its own.
        if (target) target->setUnbalancedHandler(std::move(own));
    }
    LentHandler(const LentHandler&) = delete;
    LentHandler& operator=(const LentHandler&) = delete;

private:
    AqProject* target;
    AqProject::UnbalancedHandler own;
};
} // namespace

void AqProjectProxy::setRealObject(std::uintptr_t a) {
    address = a;
    // The address serves only as a lookup key and is not read through, so one where no project
    // lives just yields NO_SERIAL.
    serial = AqProject::serialOf(reinterpret_cast<const AqProject*>(a));
}

AqProject* AqProjectProxy::project() const {
    auto* p = reinterpret_cast<AqProject*>(address);
    // NO_SERIAL is tested first because an address without a project would otherwise compare
    // equal, 0 with 0. If serial 3 was stored and a new project at that address has 4, the result
    // is null.
    if (serial == AqProject::NO_SERIAL || AqProject::serialOf(p) != serial) return nullptr;
    return p;
}

std::shared_ptr<AqNetwork> AqProjectProxy::network() {
    AqProject* p = project();
    return p ? p->network() : nullptr;
}

int AqProjectProxy::forceRunSimulation(const std::string& inpFile, const std::string& rptFile,
                                       const AqProject::StopRequest& stop) {
    AqProject* p = project();
    if (!p) return NO_PROJECT;
    LentHandler lent(*p, onUnbalanced);
    return p->forceRunSimulation(inpFile, rptFile, stop);
}

int AqProjectProxy::runSimulation(const AqProject::StopRequest& stop) {
    AqProject* p = project();
    if (!p) return NO_PROJECT;
    LentHandler lent(*p, onUnbalanced);
    return p->runSimulation(stop);
}

int AqProjectProxy::load(const std::string& inpFile) {
    AqProject* p = project();
    return p ? p->load(inpFile) : NO_PROJECT;
}

int AqProjectProxy::forceLoad(const std::string& inpFile) {
    AqProject* p = project();
    return p ? p->forceLoad(inpFile) : NO_PROJECT;
}

int AqProjectProxy::save(const std::string& fileName) {
    AqProject* p = project();
    return p ? p->save(fileName) : NO_PROJECT;
}

void AqProjectProxy::clear() {
    if (AqProject* p = project()) p->clear();
}

int AqProjectProxy::initSolver(bool initFlows) {
    AqProject* p = project();
    return p ? p->initSolver(initFlows) : NO_PROJECT;
}

int AqProjectProxy::runSolver() {
    AqProject* p = project();
    if (!p) return NO_PROJECT;
    LentHandler lent(*p, onUnbalanced);
    return p->runSolver();
}

int AqProjectProxy::advanceSolver() {
    AqProject* p = project();
    return p ? p->advanceSolver() : NO_PROJECT;
}

int AqProjectProxy::currentTime() const {
    AqProject* p = project();
    return p ? p->currentTime() : 0;
}

int AqProjectProxy::timeStep() const {
    AqProject* p = project();
    return p ? p->timeStep() : 0;
}

} // namespace AqNetwork
