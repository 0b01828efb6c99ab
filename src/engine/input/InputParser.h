// A parser of the input-file reader receives the data lines of one pass, each with the code of
// its section, and builds what the pass is for into its network. A faulty line throws the input
// error that describes the fault; the reader reports it and goes on with the next line.
#pragma once

#include <string>

class Network;

class InputParser {
public:
    explicit InputParser(Network* network) : network(network) {}
    virtual ~InputParser();
    InputParser(const InputParser&) = delete;
    InputParser& operator=(const InputParser&) = delete;

    // `line` is the trimmed line, leading blanks included; `section` an InpSection code.
    virtual void parseLine(const std::string& line, int section) = 0;

    Network* getNetwork() const { return network; }

protected:
    Network* network; // filled by the pass; null: every line is passed over
};
