// Reads small input files written by the tests into a fresh network and collects the faults
// the reader reported, so that each test states a file and the codes it expects.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../ScratchFolder.h"
#include "Errors.h"
#include "InpFileReader.h"
#include "Network.h"

class ReaderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = scratchFolderOfThisTest("reader_test_");
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Writes the text as given (no line-end translation) and returns the file's path.
    std::string write(const std::string& text, const std::string& name = "net.inp") {
        const auto path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // Reads the text into a fresh network; 0 or the code of the error that ended the read.
    int read(const std::string& text) {
        network = std::make_unique<Network>();
        InpFileReader reader;
        try {
            reader.readFile(write(text), network.get());
        } catch (HXerror& error) {
            return error.code;
        }
        return 0;
    }

    // The input errors of the faulty lines, in file order (the closing 200 left out).
    std::vector<const InputError*> faults() const {
        std::vector<const InputError*> list;
        for (const auto& error : network->inputErrors) {
            const auto* input = dynamic_cast<const InputError*>(error.get());
            if (input && input->code != 200) list.push_back(input);
        }
        return list;
    }

    // The code of the first faulty line; 0 when the read met none.
    int firstFault() const {
        const auto list = faults();
        return list.empty() ? 0 : list.front()->code;
    }
    std::string firstToken() const {
        const auto list = faults();
        return list.empty() ? std::string("<none>") : list.front()->token;
    }

    std::string log() const { return network->msgLog.str(); }

    std::filesystem::path folder;
    std::unique_ptr<Network> network;
};
