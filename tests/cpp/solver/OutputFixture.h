// A project loaded from a small input file written by the test, a results file opened on it,
// and helpers to set the network's state by hand and to look at the bytes written.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BinaryResultsFile.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Project.h"

// Gives a running test its own temporary folder, where load() writes and reads net.inp while
// bytes() and patch() work on out.bin. Nothing here opens the results file, so a test has to open
// it at path("out.bin") itself. load() must come before setNode() and setLink(), which find
// elements by name in the loaded network and divide by its unit factors.
class OutputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("output_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // Closed before the folder goes, since the member itself is destroyed only after TearDown.
        results.close();
        std::filesystem::remove_all(folder);
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    void load(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the project reads it.
        std::ofstream(path("net.inp"), std::ios::binary) << text;
        ASSERT_EQ(project.load(path("net.inp")), 0) << network().msgLog.str();
    }

    Network& network() { return *project.getNetwork(); }

    std::string bytes() const {
        std::ifstream in(path("out.bin"), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    static int32_t intAt(const std::string& data, std::size_t offset) {
        int32_t value = 0;
        // Little-endian, so the highest byte goes in first: 10 27 00 00 (hex) builds up 0, 0,
        // 0x27, 0x2710 = 10000. The caller keeps offset + 4 within the data.
        for (int i = 3; i >= 0; --i)
            value = static_cast<int32_t>((static_cast<uint32_t>(value) << 8) |
                                         static_cast<unsigned char>(data[offset + i]));
        return value;
    }
    static float floatAt(const std::string& data, std::size_t offset) {
        const int32_t bits = intAt(data, offset);
        float value = 0.0f;
        // Copies the bit pattern, where a cast would convert the number: 0x3F800000 becomes 1.0.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Overwrites four bytes of the written file.
    void patch(std::size_t offset, float value) {
        // Opening for both reading and writing keeps the other bytes; out alone would empty the
        // file.
        std::fstream file(path("out.bin"), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(offset));
        file.write(reinterpret_cast<const char*>(&value), sizeof value);
    }

    // A node's and a link's state in user units of the network (set as internal values).
    void setNode(const std::string& name, double head, double demand, double deficit,
                 double outflow, double quality) {
        Network& net = network();
        Node* node = net.findNode(name);
        node->head = head / net.ucf(Units::LENGTH);
        node->actualDemand = demand / net.ucf(Units::FLOW);
        // With a flow factor of 1, demand 80 and deficit 20 give a full demand of 100.
        node->fullDemand = node->actualDemand + deficit / net.ucf(Units::FLOW);
        node->outflow = outflow / net.ucf(Units::FLOW);
        node->quality = quality / net.ucf(Units::CONCEN);
    }
    void setLink(const std::string& name, double flow, double leakage, double headLoss,
                 int status) {
        Network& net = network();
        Link* link = net.findLink(name);
        link->flow = flow / net.ucf(Units::FLOW);
        link->leakage = leakage / net.ucf(Units::FLOW);
        link->headLoss = headLoss / net.ucf(Units::LENGTH);
        link->status = status;
    }

    std::filesystem::path folder;
    Project project;
    BinaryResultsFile results;
};
