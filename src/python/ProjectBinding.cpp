#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "AqNetwork.h"
#include "AqProject.h"
#include "AqSnapshot.h"
#include "Bindings.h"

namespace py = pybind11;
using AqNetwork::AqProject;

void bindings::bindProject(py::module_& m) {
    py::class_<AqProject>(m, "project")
        .def(py::init<>())
        .def_property_readonly("guid", &AqProject::guid)
        .def("force_run_simulation", &AqProject::forceRunSimulation,
             "Convenient method to run complete simulation quickly, include loading "
             "INP-formatted file, initializing and running solver")
        .def("run_simulation", &AqProject::runSimulation,
             "Convenient method to run complete simulation quickly, call after loading "
             "INP-formatted file and initializing solver")
        .def("load", &AqProject::load,
             "Load an INP-formatted file and read in network data. Fail when meet errors")
        .def("force_load", &AqProject::forceLoad,
             "Force to load an INP-formatted file and read in network data, will ignore trivial "
             "error. Fail when meet fatal errors")
        .def("save", &AqProject::save, "Save a project's data to an INP-formatted text file")
        .def("clear", &AqProject::clear,
             "Clean all project's data, then you can call load() to read in new network data")
        .def("init_solver", &AqProject::initSolver,
             "Initialize project, call after load() and before runSolver()")
        .def("run_solver", [](AqProject& p, int) { return p.runSolver(); },
             "Run a time point simulation, call advanceSolver() if there is an extended period "
             "simulation")
        .def("advance_solver", [](AqProject& p, int) { return p.advanceSolver(); },
             "Advance to next time point, call it after runSolver(). Simulation finish when "
             "output delta time is less than zero")
        .def("open_output", &AqProject::openOutput,
             "Open output file, call after load(), open a null path means discard")
        .def("save_output", &AqProject::saveOutput, "Save output to file")
        .def("close_output", &AqProject::closeOutput, "Close output file")
        .def("open_report", &AqProject::openReport, "Open report file, call after load()")
        .def("write_summary", &AqProject::writeSummary,
             "Write the project's title and option summary to the report file")
        .def("write_results", &AqProject::writeResults,
             "Write results at the current time period to the report file")
        .def("write_report", &AqProject::writeReport, "Write all results to a report file")
        .def("close_report", &AqProject::closeReport, "Close report file")
        .def("network", &AqProject::network, "Get network, access all elements from the entry",
             py::keep_alive<0, 1>())
        .def("snapshot", &AqProject::snapshot,
             "Get snapshot, the intermediate extended period simulation result",
             py::keep_alive<0, 1>())
        .def_property_readonly("current_time", &AqProject::currentTime,
                               "Simulation time reached by the last run_solver call (seconds)")
        .def_property_readonly("time_step", &AqProject::timeStep,
                               "Time step taken by the last advance_solver call (seconds); 0 "
                               "when the simulation is finished");
}
