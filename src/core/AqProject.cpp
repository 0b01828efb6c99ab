#include "AqProject.h"

#include <unordered_map>

#include "AqNetwork.h"
#include "AqSnapshot.h"
#include "Project.h"
#include "TextUtilities.h"

namespace AqNetwork {

namespace {

// The projects alive in this process with their serial numbers, so that a proxy given a raw
// address can tell whether it still names the project it was given: a new project made at a
// dead one's address has another serial number. Python calls arrive on one thread at a time,
// under the interpreter lock.
std::unordered_map<const AqProject*, uint64_t>& liveProjects() {
    static std::unordered_map<const AqProject*, uint64_t> projects;
    return projects;
}

uint64_t nextSerial() {
    static uint64_t last = 0;
    return ++last;
}

int firstFailure(int sofar, int code) { return sofar != 0 ? sofar : code; }

} // namespace

AqProject::AqProject() : project(std::make_unique<::Project>()) {
    liveProjects()[this] = nextSerial();
}

AqProject::~AqProject() {
    liveProjects().erase(this);
    // Wrappers go before the engine objects they refer to.
    detachViews();
    project.reset();
}

uint64_t AqProject::serialOf(const AqProject* p) {
    const auto entry = liveProjects().find(p);
    return entry == liveProjects().end() ? NO_SERIAL : entry->second;
}

void AqProject::detachViews() {
    if (net) net->detach();
    if (snap) snap->detach();
    net.reset();
    snap.reset();
}

int AqProject::simulationLoop(const StopRequest& stop) {
    int code = 0;
    time = 0;
    step = 0;
    do {
        code = firstFailure(code, runStep());
        if (stop && stop()) {
            // Ended as a halted run ends: the next advance closes the run at the time solved.
            project->haltRun();
            project->advanceSolver(step);
            break;
        }
        code = firstFailure(code, project->advanceSolver(step));
    } while (step > 0);
    return code;
}

int AqProject::forceRunSimulation(const std::string& inpFile, const std::string& rptFile,
                                  const StopRequest& stop) {
    detachViews();
    int code = project->forceLoad(inpFile);
    // Input errors are what forcing the load accepts; any other failure is reported.
    if (code == 200) code = 0;
    code = firstFailure(code, project->openReport(rptFile));
    code = firstFailure(code, project->initSolver(false));
    return firstFailure(code, simulationLoop(stop));
}

int AqProject::runSimulation(const StopRequest& stop) {
    int code = project->initSolver(false);
    try {
        code = firstFailure(code, simulationLoop(stop));
    } catch (...) {
        // A run stopped by the unbalanced-time handler leaves its results as a failed run does,
        // then the handler's exception goes on.
        snapshot()->refresh();
        throw;
    }
    snapshot()->refresh();
    return code;
}

int AqProject::load(const std::string& inpFile) {
    detachViews();
    return project->load(inpFile);
}

int AqProject::forceLoad(const std::string& inpFile) {
    detachViews();
    return project->forceLoad(inpFile);
}

int AqProject::save(const std::string& fileName) { return project->save(fileName); }

void AqProject::clear() {
    detachViews();
    project->clear();
    time = 0;
    step = 0;
}

int AqProject::initSolver(bool initFlows) {
    time = 0;
    step = 0;
    return project->initSolver(initFlows);
}

int AqProject::runSolver() { return runStep(); }

int AqProject::runStep() {
    const int code = project->runSolver(time);
    if (!project->lastTimeUnbalanced() || !onUnbalanced) return code;
    try {
        onUnbalanced("network is unbalanced at " + TextUtilities::secondsToTimeText(time) +
                     "; flows and pressures may not be correct");
    } catch (...) {
        // Whatever the handler throws is the caller's (a warning turned into an error, say):
        // the run ends here as a halted run ends, and the exception goes on unchanged.
        project->haltRun();
        project->advanceSolver(step);
        throw;
    }
    return code;
}

int AqProject::advanceSolver() { return project->advanceSolver(step); }

int AqProject::openOutput(const std::string& fileName) { return project->openOutput(fileName); }
int AqProject::saveOutput() { return project->saveOutput(); }
void AqProject::closeOutput() { project->closeOutput(); }
int AqProject::openReport(const std::string& fileName) { return project->openReport(fileName); }
void AqProject::writeSummary() { project->writeSummary(); }
void AqProject::writeResults(int t) { project->writeResults(t); }
int AqProject::writeReport() { return project->writeReport(); }
void AqProject::closeReport() { project->closeReport(); }

std::shared_ptr<AqNetwork> AqProject::network() {
    if (!net) {
        net = std::make_shared<AqNetwork>(project->getNetwork());
        net->setResultStore(project->resultStore());
    }
    return net;
}

std::shared_ptr<AqSnapshot> AqProject::snapshot() {
    if (!snap) {
        snap = std::make_shared<AqSnapshot>(project->resultStore());
        snap->setSource(network());
    }
    return snap;
}

} // namespace AqNetwork
