#include "Project.h"

#include <sys/stat.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <locale>
#include <system_error>

#include "HydSolver.h"
#include "InpFileReader.h"
#include "InpFileWriter.h"
#include "TextReport.h"
#include "TextUtilities.h"

namespace {

// A name as the folder of the moment makes it: a relative name given before a change of working
// folder still means the file it meant then. A name whose folder cannot be found is kept as given.
std::string absoluteName(const std::string& name) {
    if (name.empty()) return name;
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(name, ec);
    return ec ? name : path.string();
}

// Two absolute names are of the same file when they match letter by letter without regard to
// case, or when they reach the same file by other spellings ("dir/./net.inp", "sub/..", a link):
// the same device and inode when both exist, else the same canonical path. Empty names are never
// the same as each other: an unset report or results name must not block a load.
bool sameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    if (a.size() == b.size() && TextUtilities::matchNoCase(a, b)) return true;
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    std::error_code ea;
    std::error_code eb;
    const std::filesystem::path ca = std::filesystem::weakly_canonical(a, ea);
    const std::filesystem::path cb = std::filesystem::weakly_canonical(b, eb);
    return !ea && !eb && ca == cb;
}

std::string modelOptionsOf(const Network& network) {
    return network.stringOption(Options::HEADLOSS_MODEL) + "|" +
           network.stringOption(Options::DEMAND_MODEL) + "|" +
           network.stringOption(Options::LEAKAGE_MODEL) + "|" +
           network.stringOption(Options::QUAL_MODEL);
}

} // namespace

Project::Project() {
    // Without a temporary folder the project simply has no scratch file.
    TextUtilities::makeTempFileName(tempFile);
}

Project::~Project() {
    closeReport();
    outputFile.close();
    if (!tempFile.empty()) std::remove(tempFile.c_str());
}

// Every public operation reports an engine error the same way: the network keeps a copy, the
// message log gets its text, and the caller gets its code.
int Project::handle(HXerror& error) {
    error.notify(&network);
    network.msgLog << error.fullText;
    return error.code;
}

// -------------------------------------------------------------------------------------------
// Loading and saving

int Project::load(const std::string& inpFileName) { return loadFile(inpFileName, false); }

int Project::forceLoad(const std::string& inpFileName) { return loadFile(inpFileName, true); }

int Project::loadFile(const std::string& inpFileName, bool force) {
    int code = 0;
    try {
        clear();
        const std::string path = absoluteName(inpFileName);
        if (sameFile(path, rptPath)) throw FileError(FileError::DUPLICATE_FILE_NAMES);
        if (sameFile(path, outPath)) throw FileError(FileError::DUPLICATE_FILE_NAMES);
        inpFile = inpFileName;
        inpPath = path;
        InpFileReader reader;
        try {
            reader.readFile(inpFileName, &network);
        } catch (InputError& error) {
            // A forced load keeps whatever could be read and finishes the network with it, but
            // only once the properties were read: after a fault in the object pass every element
            // would hold its defaults, a network that runs and saves as if it were the file.
            if (!force || !reader.propertiesWereRead()) throw;
            code = handle(error);
        }
        network.convertUnits();
        try {
            InpFileReader().checkConvertedValues(inpFileName, &network);
        } catch (InputError& error) {
            if (!force) throw;
            code = handle(error);
        }
        networkEmpty = false;
        qualityEnabled = network.option(Options::QUAL_TYPE) != Options::NOQUAL;
        network.options.adjustOptions();
        network.generateRegionNodes();
    } catch (HXerror& error) {
        code = handle(error);
        // What a failed load had read is in the file's units and may be incomplete: nothing of
        // it is kept, so that no run, edit or save can take it for the file. The message log
        // and the error list keep what went wrong.
        network.clear();
        networkEmpty = true;
        return code;
    }
    return code;
}

int Project::save(const std::string& fileName) {
    try {
        // Without a loaded network there is nothing to save; an empty file would read back as a
        // valid, empty network.
        if (networkEmpty) throw FileError(FileError::CANNOT_WRITE_TO_OUTPUT_FILE);
        // Saving over the loaded input file is allowed (the file is replaced in one step), but
        // not over this project's results or report.
        const std::string path = absoluteName(fileName);
        if (sameFile(path, outPath)) throw FileError(FileError::DUPLICATE_FILE_NAMES);
        if (sameFile(path, rptPath)) throw FileError(FileError::DUPLICATE_FILE_NAMES);
        InpFileWriter writer;
        if (writer.writeFile(fileName, &network) != 0)
            throw FileError(FileError::CANNOT_WRITE_TO_OUTPUT_FILE);
    } catch (HXerror& error) {
        return handle(error);
    }
    return 0;
}

void Project::clear() {
    hydEngine.close();
    hydEngineOpened = false;
    qualEngine.close();
    qualEngineOpened = false;
    network.clear();
    networkEmpty = true;
    results.reset();
    solverInitialized = false;
    runFinished = false;
    inpFile.clear();
    inpPath.clear();
}

// -------------------------------------------------------------------------------------------
// Running

bool Project::modelOptionsChanged() const { return modelOptionsOf(network) != openedModels; }

int Project::initSolver(bool initFlows) {
    if (networkEmpty) return 0;
    try {
        solverInitialized = false;
        runFinished = false;
        network.validate();
        checkTimeSteps();
        results.attach(&network);
        results.indexElements();

        // The simulators are built once per network; a structure or model change since then
        // means their arrays and models no longer fit, so they are built again.
        if (hydEngineOpened && (network.revision() != openedRevision || modelOptionsChanged())) {
            hydEngine.close();
            hydEngineOpened = false;
            qualEngine.close();
            qualEngineOpened = false;
        }
        if (!hydEngineOpened) {
            hydEngine.open(&network);
            hydEngineOpened = true;
            openedRevision = network.revision();
            openedModels = modelOptionsOf(network);
            initFlows = true;
        }
        hydEngine.init(initFlows);

        qualityEnabled = network.option(Options::QUAL_TYPE) != Options::NOQUAL;
        if (qualityEnabled) {
            if (!qualEngineOpened) {
                qualEngine.open(&network);
                qualEngineOpened = true;
            }
            qualEngine.init();
        }
        solverInitialized = true;
        if (const int fileError = outputFile.writeHeader()) throw FileError(fileError);
    } catch (HXerror& error) {
        return handle(error);
    }
    return 0;
}

// Periods fall at the reporting start and every reporting step after it; a report step of 0
// means the hydraulic step.
bool Project::isPeriodTime(int t) const {
    const int start = network.option(Options::REPORT_START);
    if (t < start) return false;
    int step = network.option(Options::REPORT_STEP);
    if (step <= 0) step = network.option(Options::HYD_STEP);
    // Without any step there is a single steady state, recorded at the start.
    if (step <= 0) return t == start;
    return (t - start) % step == 0;
}

// Steps that would stall the clock or divide by zero are refused before a run starts. A run of
// duration 0 is a single steady state and needs no step.
void Project::checkTimeSteps() const {
    if (network.option(Options::TOTAL_DURATION) > 0 && network.option(Options::HYD_STEP) <= 0)
        throw InputError(InputError::INVALID_TIME, "HYDRAULIC TIMESTEP");
    if (network.option(Options::REPORT_STEP) < 0)
        throw InputError(InputError::INVALID_TIME, "REPORT TIMESTEP");
    if (network.option(Options::PATTERN_STEP) < 0)
        throw InputError(InputError::INVALID_TIME, "PATTERN TIMESTEP");
}

int Project::runSolver(int& t) {
    unbalancedTime = false;
    try {
        if (!solverInitialized || network.revision() != openedRevision)
            throw SystemError(SystemError::SOLVER_NOT_INITIALIZED);
        if (runFinished) {
            t = hydEngine.currentTime;
            return 0;
        }
        unbalancedTime = hydEngine.solve(&t) == HydSolver::FAILED_NO_CONVERGENCE;
        if (isPeriodTime(t)) {
            results.recordPeriod();
            // A period that could not be written is not counted and fails the run step.
            if (outputFileOpened && outputFile.writePeriod() != 0)
                throw FileError(FileError::CANNOT_WRITE_TO_OUTPUT_FILE);
        }
    } catch (HXerror& error) {
        return handle(error);
    }
    return 0;
}

int Project::advanceSolver(int& tstep) {
    tstep = 0;
    try {
        if (!solverInitialized || runFinished) return 0;
        if (network.revision() != openedRevision)
            throw SystemError(SystemError::SOLVER_NOT_INITIALIZED);
        // The quality step that follows covers the time from now on: its sources take their
        // strengths before the clock moves the patterns to the step's end.
        if (qualityEnabled) qualEngine.takeSourceStrengths();
        hydEngine.advance(&tstep);
        if (tstep == 0)
            finishRun();
        else if (qualityEnabled)
            qualEngine.solve(tstep);
    } catch (HXerror& error) {
        return handle(error);
    }
    return 0;
}

void Project::finishRun() {
    if (!solverInitialized || runFinished) return;
    runFinished = true;
    const double runHours = hydEngine.currentTime / 3600.0;
    results.finish(runHours);
    if (outputFileOpened && outputFile.writeEnergy(runHours, hydEngine.peakKw) != 0)
        throw FileError(FileError::CANNOT_WRITE_TO_OUTPUT_FILE);
    if (qualityEnabled && network.option(Options::REPORT_STATUS) != 0)
        network.qualBalance.report(network.msgLog);
}

// -------------------------------------------------------------------------------------------
// Output and report

int Project::openOutput(const std::string& fileName) {
    try {
        if (networkEmpty) return 0;
        outputFile.close();
        outputFileOpened = false;
        const std::string name = fileName.empty() ? tempFile : fileName;
        // Writing results over the input file or the report would destroy it.
        const std::string path = absoluteName(name);
        if (sameFile(path, inpPath)) throw FileError(FileError::DUPLICATE_FILE_NAMES);
        if (sameFile(path, rptPath)) throw FileError(FileError::DUPLICATE_FILE_NAMES);
        outFile = name;
        outPath = path;
        if (outputFile.open(outPath, this) != 0)
            throw FileError(FileError::CANNOT_OPEN_OUTPUT_FILE);
        outputFileOpened = true;
    } catch (HXerror& error) {
        return handle(error);
    }
    return 0;
}

int Project::saveOutput() {
    try {
        if (outputFileOpened && outputFile.writePeriod() != 0)
            throw FileError(FileError::CANNOT_WRITE_TO_OUTPUT_FILE);
    } catch (HXerror& error) {
        return handle(error);
    }
    return 0;
}

void Project::closeOutput() { outputFile.close(); }

int Project::openReport(const std::string& fileName) {
    try {
        closeReport();
        const std::string path = absoluteName(fileName);
        if (sameFile(path, inpPath)) throw FileError(FileError::DUPLICATE_FILE_NAMES);
        if (sameFile(path, outPath)) throw FileError(FileError::DUPLICATE_FILE_NAMES);
        rptStream.clear();
        // The locale is set while nothing is pending; the report reads the same everywhere.
        rptStream.imbue(std::locale::classic());
        rptStream.open(fileName, std::ios::out | std::ios::trunc);
        if (!rptStream.is_open()) throw FileError(FileError::CANNOT_OPEN_REPORT_FILE);
        rptFile = fileName;
        rptPath = path;
        TextReport report(rptStream, &network);
        report.writeBanner();
    } catch (HXerror& error) {
        return handle(error);
    }
    return 0;
}

void Project::writeSummary() {
    if (!rptStream.is_open()) return;
    TextReport report(rptStream, &network);
    report.writeSummary(inpFile);
}

void Project::writeResults(int t) {
    if (!rptStream.is_open()) return;
    TextReport report(rptStream, &network);
    report.writeCurrentResults(t);
}

int Project::writeReport() {
    try {
        if (!outputFileOpened) throw FileError(FileError::NO_RESULTS_SAVED_TO_REPORT);
        if (!rptStream.is_open()) throw FileError(FileError::CANNOT_WRITE_TO_REPORT_FILE);
        TextReport report(rptStream, &network);
        const int fileError = report.write(inpFile, outputFile);
        if (fileError != 0) throw FileError(fileError);
        rptStream.flush();
        if (!rptStream) throw FileError(FileError::CANNOT_WRITE_TO_REPORT_FILE);
    } catch (HXerror& error) {
        const int code = handle(error);
        // The reasons of a failure reach the report even when no results can.
        writePendingLog();
        return code;
    }
    return 0;
}

// What the message log holds (input faults, run failures) goes to the report and leaves the log;
// what the report cannot take stays in the log.
void Project::writePendingLog() {
    if (!rptStream.is_open() || !rptStream) return;
    TextReport(rptStream, &network).writePendingLog();
}

void Project::closeReport() {
    if (!rptStream.is_open()) return;
    try {
        writePendingLog();
        rptStream.close();
    } catch (const std::exception&) {
        // A close that cannot write what is pending leaves the stream failed; the report's own
        // writes have already answered for it, and a destructor must not throw.
    }
}
