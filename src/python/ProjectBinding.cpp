/*
 * Exposes the project to Python: its creation, the operations it shares with the proxy class, and
 * its own output, report, network and snapshot calls. declareProject registers the type before
 * bindProject adds the methods.
 */
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <string>

#include "AqNetwork.h"
#include "AqProject.h"
#include "AqSnapshot.h"
#include "Bindings.h"
#include "ProjectOperations.h"

namespace py = pybind11;
using AqNetwork::AqProject;

// With no holder named, pybind11 uses std::unique_ptr, so the Python object owns the project and
// destroys it when collected.
void bindings::declareProject(py::module_& m) { py::class_<AqProject>(m, "project"); }

void bindings::bindProject(py::module_&) {
    auto cls = declared<AqProject>();
    cls.def(py::init([] {
           auto project = std::make_unique<AqProject>();
           // Set before Python receives the object, so a project constructed there reports
           // unbalanced times as warnings from its first run.
           project->setUnbalancedHandler(warnUnbalanced);
           return project;
       }))
        .def_property_readonly("guid", &AqProject::guid);
    // Class is named explicitly because it cannot be deduced from cls; it decides which
    // holdProject overload the shared lambdas call.
    defineProjectOperations<AqProject>(cls);
    cls.def(
           "open_output",
           [](AqProject& p, const std::string& name) { return p.openOutput(pathArgument(name)); },
           "Open output file, call after load(), open a null path means discard")
        .def("save_output", &AqProject::saveOutput, "Save output to file")
        .def("close_output", &AqProject::closeOutput, "Close output file")
        .def(
            "open_report",
            [](AqProject& p, const std::string& name) { return p.openReport(pathArgument(name)); },
            "Open report file, call after load()")
        .def("write_summary", &AqProject::writeSummary,
             "Write the project's title and option summary to the report file")
        .def("write_results", &AqProject::writeResults,
             "Write results at the current time period to the report file")
        .def("write_report", &AqProject::writeReport, "Write all results to a report file")
        .def("close_report", &AqProject::closeReport, "Close report file")
        // The objects returned keep the project object alive.
        .def("network", &AqProject::network, networkDoc(), py::keep_alive<0, 1>())
        .def("snapshot", &AqProject::snapshot,
             "Get snapshot, the intermediate extended period simulation result",
             py::keep_alive<0, 1>());
    defineClockProperties<AqProject>(cls);
}
