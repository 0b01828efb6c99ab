#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "AqNetwork.h"
#include "AqProjectProxy.h"
#include "Bindings.h"

namespace py = pybind11;
using AqNetwork::AqProjectProxy;

void bindings::bindProjectProxy(py::module_& m) {
    py::class_<AqProjectProxy>(m, "project_proxy")
        .def(py::init<>())
        .def(py::init<std::uintptr_t>())
        .def("set_real_object", &AqProjectProxy::setRealObject)
        .def("get_real_object", &AqProjectProxy::getRealObject)
        .def("network", &AqProjectProxy::network,
             "Get network, access all elements from the entry")
        .def("force_run_simulation", &AqProjectProxy::forceRunSimulation,
             "Convenient method to run complete simulation quickly, include loading "
             "INP-formatted file, initializing and running solver")
        .def("run_simulation", &AqProjectProxy::runSimulation,
             "Convenient method to run complete simulation quickly, call after loading "
             "INP-formatted file and initializing solver")
        .def("load", &AqProjectProxy::load,
             "Load an INP-formatted file and read in network data. Fail when meet errors")
        .def("force_load", &AqProjectProxy::forceLoad,
             "Force to load an INP-formatted file and read in network data, will ignore trivial "
             "error. Fail when meet fatal errors")
        .def("save", &AqProjectProxy::save, "Save a project's data to an INP-formatted text file")
        .def("clear", &AqProjectProxy::clear,
             "Clean all project's data, then you can call load() to read in new network data")
        .def("init_solver", &AqProjectProxy::initSolver,
             "Initialize project, call after load() and before runSolver()")
        .def("run_solver", [](AqProjectProxy& p, int) { return p.runSolver(); },
             "Run a time point simulation, call advanceSolver() if there is an extended period "
             "simulation")
        .def("advance_solver", [](AqProjectProxy& p, int) { return p.advanceSolver(); },
             "Advance to next time point, call it after runSolver(). Simulation finish when "
             "output delta time is less than zero")
        .def_property_readonly("current_time", &AqProjectProxy::currentTime,
                               "Simulation time reached by the last run_solver call (seconds)")
        .def_property_readonly("time_step", &AqProjectProxy::timeStep,
                               "Time step taken by the last advance_solver call (seconds); 0 "
                               "when the simulation is finished");
}
