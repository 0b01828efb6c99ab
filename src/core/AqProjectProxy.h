// Forwards to a project owned elsewhere, named by its address. The proxy keeps the serial number
// of the project that lived there when it was given the address and checks both at every call,
// so a proxy that outlives its project answers as one that holds none, even when a new project
// is made at the same address.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "AqProject.h"

namespace AqNetwork {

class AqNetwork;
class AqProject;

class AqProjectProxy {
public:
    AqProjectProxy() = default;
    explicit AqProjectProxy(std::uintptr_t address) { setRealObject(address); }

    void setRealObject(std::uintptr_t a);
    std::uintptr_t getRealObject() const { return address; }

    std::shared_ptr<AqNetwork> network();
    int forceRunSimulation(const std::string& inpFile, const std::string& rptFile,
                           const AqProject::StopRequest& stop = nullptr);
    int runSimulation(const AqProject::StopRequest& stop = nullptr);
    int load(const std::string& inpFile);
    int forceLoad(const std::string& inpFile);
    int save(const std::string& fileName);
    void clear();
    int initSolver(bool initFlows);
    int runSolver();
    int advanceSolver();
    int currentTime() const;
    int timeStep() const;

    // The project named by the address, or null when it names no live project.
    AqProject* project() const;

    // Lent to the project for the length of each run call (runSimulation, forceRunSimulation,
    // runSolver) in place of its own handler, which is put back when the call ends, however it
    // ends. Without one, the project's own handler is told.
    void setUnbalancedHandler(AqProject::UnbalancedHandler handler) {
        onUnbalanced = std::move(handler);
    }

private:
    std::uintptr_t address = 0;
    AqProject::UnbalancedHandler onUnbalanced;
    uint64_t serial = 0; // of the project at the address when it was given; 0: none
};

} // namespace AqNetwork
