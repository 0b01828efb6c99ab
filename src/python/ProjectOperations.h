// The operations that `project` and `project_proxy` share, with their docstrings, defined once
// for both classes.
#pragma once

#include <string>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "AqProject.h"
#include "AqProjectProxy.h"
#include "Arguments.h"

namespace bindings {

// The project a call works on, held for the length of the call: Python code that runs during
// it (a warning hook, a signal handler, another thread while the hook runs) may drop every other
// reference to the project. A project's own methods are held by their call; a proxy names its
// project by address only, so the project's Python object is held here (none when it is gone,
// and the proxy then answers as one without a project).
inline pybind11::object holdProject(AqNetwork::AqProject&) { return pybind11::object(); }
inline pybind11::object holdProject(AqNetwork::AqProjectProxy& proxy) {
    AqNetwork::AqProject* project = proxy.project();
    if (!project) return pybind11::object();
    return pybind11::cast(project, pybind11::return_value_policy::reference);
}

// Ctrl-C: Python's own signal handler only notes the signal; a run asks for it between time
// steps, stops there, and the KeyboardInterrupt (or whatever the handler raised) goes on to the
// caller instead of the run's code.
inline bool interruptRequested() { return PyErr_CheckSignals() != 0; }

inline int raiseIfInterrupted(int code) {
    if (PyErr_Occurred()) throw pybind11::error_already_set();
    return code;
}

template <typename Class, typename Bound> void defineProjectOperations(Bound& cls) {
    cls.def(
           "force_run_simulation",
           [](Class& p, const std::string& inpFile, const std::string& rptFile) {
               pathArgument(inpFile);
               pathArgument(rptFile);
               const pybind11::object held = holdProject(p);
               return raiseIfInterrupted(
                   p.forceRunSimulation(inpFile, rptFile, interruptRequested));
           },
           "Convenient method to run complete simulation quickly, include loading INP-formatted "
           "file, initializing and running solver")
        .def(
            "run_simulation",
            [](Class& p) {
                const pybind11::object held = holdProject(p);
                return raiseIfInterrupted(p.runSimulation(interruptRequested));
            },
            "Convenient method to run complete simulation quickly, call after loading "
            "INP-formatted file and initializing solver")
        .def(
            "load",
            [](Class& p, const std::string& inpFile) {
                const pybind11::object held = holdProject(p);
                return p.load(pathArgument(inpFile));
            },
            "Load an INP-formatted file and read in network data. Fail when meet errors")
        .def(
            "force_load",
            [](Class& p, const std::string& inpFile) {
                const pybind11::object held = holdProject(p);
                return p.forceLoad(pathArgument(inpFile));
            },
            "Force to load an INP-formatted file and read in network data, will ignore trivial "
            "error. Fail when meet fatal errors")
        .def(
            "save",
            [](Class& p, const std::string& fileName) {
                const pybind11::object held = holdProject(p);
                return p.save(pathArgument(fileName));
            },
            "Save a project's data to an INP-formatted text file")
        .def(
            "clear",
            [](Class& p) {
                const pybind11::object held = holdProject(p);
                p.clear();
            },
            "Clean all project's data, then you can call load() to read in new network data")
        .def(
            "init_solver",
            [](Class& p, Flag initFlows) {
                const pybind11::object held = holdProject(p);
                return p.initSolver(initFlows);
            },
            "Initialize project, call after load() and before runSolver()")
        // The time and the step are read back through `current_time` and `time_step`.
        .def(
            "run_solver",
            [](Class& p, int) {
                const pybind11::object held = holdProject(p);
                return p.runSolver();
            },
            "Run a time point simulation, call advanceSolver() if there is an extended period "
            "simulation")
        .def(
            "advance_solver",
            [](Class& p, int) {
                const pybind11::object held = holdProject(p);
                return p.advanceSolver();
            },
            "Advance to next time point, call it after runSolver(). Simulation finish when "
            "output delta time is less than zero");
}

template <typename Class, typename Bound> void defineClockProperties(Bound& cls) {
    cls.def_property_readonly("current_time", &Class::currentTime,
                              "Simulation time reached by the last run_solver call (seconds)")
        .def_property_readonly("time_step", &Class::timeStep,
                               "Time step taken by the last advance_solver call (seconds); 0 "
                               "when the simulation is finished");
}

// An unbalanced time reaches Python as a RuntimeWarning; a warning filter that turns it into an
// error stops the run there and raises.
inline void warnUnbalanced(const std::string& message) {
    if (PyErr_WarnEx(PyExc_RuntimeWarning, message.c_str(), 1) != 0)
        throw pybind11::error_already_set();
}

inline const char* networkDoc() { return "Get network, access all elements from the entry"; }

} // namespace bindings
