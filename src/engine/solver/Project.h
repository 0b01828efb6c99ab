// The engine's facade: one project owns a network, the store of per-period results, the
// hydraulic and water-quality simulators, the binary results file and the report stream, and
// offers every operation from loading an input file to writing the report. Every public
// operation that can fail answers with an error code and lets no engine error escape.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "BinaryResultsFile.h"
#include "EpsResultStore.h"
#include "HydraulicSimulator.h"
#include "Network.h"
#include "QualitySimulator.h"

class Project {
public:
    Project();
    ~Project();
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    int load(const std::string& inpFileName);
    int forceLoad(const std::string& inpFileName);
    int save(const std::string& fileName);
    void clear();

    int initSolver(bool initFlows);
    int runSolver(int& t);         // t: current time, s
    int advanceSolver(int& tstep); // tstep: step taken, s; 0 when the run is over

    int openOutput(const std::string& fileName);
    int saveOutput();
    void closeOutput();
    int openReport(const std::string& fileName);
    void writeSummary();
    void writeResults(int t);
    int writeReport();
    void closeReport();

    Network* getNetwork() { return &network; }
    EpsResultStore* resultStore() { return &results; }
    const QualitySimulator* qualitySimulator() const { return &qualEngine; }
    const std::string& inpFileName() const { return inpFile; }
    const std::string& tempFileName() const { return tempFile; }
    bool isEmpty() const { return networkEmpty; }
    bool isSolverInitialized() const { return solverInitialized; }
    bool isRunFinished() const { return runFinished; }
    // The time solved by the last runSolver went on unbalanced (IF_UNBALANCED CONTINUE).
    bool lastTimeUnbalanced() const { return unbalancedTime; }
    // Stops the run at the time last solved, as a halted solution does: the next advanceSolver
    // ends it.
    void haltRun() { hydEngine.halt(); }

private:
    int loadFile(const std::string& inpFileName, bool force);
    int handle(HXerror& error);
    bool isPeriodTime(int t) const;
    void checkTimeSteps() const;
    void finishRun();
    void writePendingLog();
    bool modelOptionsChanged() const;

    Network network;
    EpsResultStore results;
    HydraulicSimulator hydEngine;
    QualitySimulator qualEngine;
    BinaryResultsFile outputFile;
    // The names as given, which the report prints, and their absolute forms as of when each was
    // given, through which the files are compared.
    std::string inpFile;
    std::string outFile;
    std::string tempFile;
    std::string rptFile;
    std::string inpPath;
    std::string outPath;
    std::string rptPath;
    std::ofstream rptStream;
    bool networkEmpty = true;
    bool hydEngineOpened = false;
    bool qualEngineOpened = false;
    bool outputFileOpened = false;
    bool solverInitialized = false;
    bool qualityEnabled = false;

    // The run has reached its end: its end-of-run work is done and further steps do nothing.
    bool runFinished = false;
    bool unbalancedTime = false;
    // What the simulators were opened for: a change of structure or of a model option after that
    // makes the next initialisation reopen them, so no solver array outlives its network.
    uint64_t openedRevision = 0;
    std::string openedModels;
};
