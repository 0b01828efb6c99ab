// Loads a small input file written inline by a test, the way a user's file is loaded (read and
// converted to internal units), so that a chain or tree test states its network as text.
#pragma once

#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Element.h"
#include "Network.h"
#include "Node.h"
#include "Project.h"
#include "TreeNode.h"

class InlineNetwork : public ::testing::Test {
public:
    // "R1 P1 J1 ...": the names of a list of elements or tree nodes, for messages and
    // comparisons.
    template <typename List> static std::string names(const List& elements) {
        std::string out;
        for (const auto* e : elements) out += (out.empty() ? "" : " ") + nameOf(e);
        return out;
    }

protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 (std::string("region_test_") + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    Network& load(const std::string& text) {
        const auto path = folder / "net.inp";
        std::ofstream(path, std::ios::binary) << text;
        project = std::make_unique<Project>();
        EXPECT_EQ(project->load(path.string()), 0) << text;
        return *project->getNetwork();
    }

private:
    static std::string nameOf(const Element* e) { return e->name; }
    static std::string nameOf(const TreeNode* t) { return t->node()->name; }

    std::filesystem::path folder;
    std::unique_ptr<Project> project;
};

// The shared benchmark networks, for tests run on each of them.
inline const char* const SHARED_NETWORKS[] = {"anytown.inp", "bwsn1.inp",   "c-town.inp",
                                              "hanoi.inp",   "ky4.inp",     "l-town.inp",
                                              "modena.inp",  "richmond.inp"};

// "ctown" for "c-town.inp": a test name made from the network's file name.
inline std::string sharedNetworkTestName(const ::testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    name = name.substr(0, name.find('.'));
    name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
    return name;
}

// A shared network, loaded; null when the folder of shared networks is absent. Two files carry
// lines the reader refuses, so the load is forced: it keeps every node and link it could read.
inline std::unique_ptr<Project> loadSharedNetwork(const char* file) {
    const std::filesystem::path path = std::filesystem::path(NETWORKS_DIR) / file;
    if (!std::filesystem::exists(path)) return nullptr;
    auto project = std::make_unique<Project>();
    project->forceLoad(path.string());
    return project;
}
