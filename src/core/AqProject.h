// The Python-facing project: owns one engine project and the object-model network and snapshot
// built over it on first use.
#pragma once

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

    // True while `project` is a live AqProject; a proxy checks this before every forwarded call.
    static bool isLive(const AqProject* project);

    std::string guid() const { return "guid: todo"; }

    int forceRunSimulation(const std::string& inpFile, const std::string& rptFile);
    int runSimulation();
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

private:
    int simulationLoop();
    // The engine elements described by the current network and snapshot objects are about to
    // go; detach those objects so that Python references to them fail cleanly.
    void detachViews();

    std::unique_ptr<::Project> project;
    std::shared_ptr<AqNetwork> net;
    std::shared_ptr<AqSnapshot> snap;
    int time = 0;
    int step = 0;
};

} // namespace AqNetwork
