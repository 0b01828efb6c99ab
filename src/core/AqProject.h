// The Python-facing project: owns one engine project and the object-model network and snapshot
// built over it on first use.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "AqObject.h"

class Project;

namespace AqNetwork {

class AqNetwork;
class AqSnapshot;

class AqProject : public AqNetworkObject {
public:
    AqProject();
    ~AqProject() override;
    AqProject(const AqProject&) = delete;
    AqProject& operator=(const AqProject&) = delete;

    // The serial number of the live AqProject at that address, unique within the process;
    // NO_SERIAL when no project lives there. A proxy checks it before every forwarded call.
    static constexpr uint64_t NO_SERIAL = 0;
    static uint64_t serialOf(const AqProject* project);

    std::string guid() const { return "guid: todo"; }

    // Asked between two time steps of a run; true ends the run there (the user pressed Ctrl-C).
    // The project is then left as after a failed run: the periods recorded so far are kept,
    // and a new initSolver starts again from the beginning.
    using StopRequest = std::function<bool()>;

    int forceRunSimulation(const std::string& inpFile, const std::string& rptFile,
                           const StopRequest& stop = nullptr);
    int runSimulation(const StopRequest& stop = nullptr);
    int load(const std::string& inpFile);
    int forceLoad(const std::string& inpFile);
    int save(const std::string& fileName);
    void clear();
    int initSolver(bool initFlows);
    int runSolver();
    int advanceSolver();
    int openOutput(const std::string& fileName);
    int saveOutput();
    void closeOutput();
    int openReport(const std::string& fileName);
    void writeSummary();
    void writeResults(int t);
    int writeReport();
    void closeReport();

    std::shared_ptr<AqNetwork> network();
    std::shared_ptr<AqSnapshot> snapshot();

    // Time reached by the last run step and step taken by the last advance step, s.
    int currentTime() const { return time; }
    int timeStep() const { return step; }

    ::Project* engine() { return project.get(); }

    // Told of every time that goes on unbalanced, with the message for the user. A handler that
    // throws stops the run at that time, as a failed run stops, and its exception goes on to
    // the caller.
    using UnbalancedHandler = std::function<void(const std::string& message)>;
    void setUnbalancedHandler(UnbalancedHandler handler) { onUnbalanced = std::move(handler); }
    const UnbalancedHandler& unbalancedHandler() const { return onUnbalanced; }

private:
    int simulationLoop(const StopRequest& stop);
    // One run step, with the unbalanced-time notice.
    int runStep();
    // The engine elements described by the current network and snapshot objects are about to
    // go; detach those objects so that Python references to them fail cleanly.
    void detachViews();

    std::unique_ptr<::Project> project;
    std::shared_ptr<AqNetwork> net;
    std::shared_ptr<AqSnapshot> snap;
    int time = 0;
    int step = 0;
    UnbalancedHandler onUnbalanced;
};

} // namespace AqNetwork
