// A small network that every section test starts from: two junctions, a reservoir and a tank;
// a pipe, a pump and a valve; a fixed and a variable pattern; a pump curve and an efficiency
// curve. A test adds its own lines after it and reads the whole file.
#pragma once

#include <string>

#include "Errors.h"
#include "InpSection.h"
#include "PropertyParser.h"
#include "ReaderFixture.h"

class SectionFixture : public ReaderFixture {
protected:
    static constexpr const char* BASE = R"([JUNCTIONS]
J1 100
J2 90
[RESERVOIRS]
R1 120
[TANKS]
T1 50 10 0 20 30 0
[PIPES]
P1 R1 J1 1000 12 100
[PUMPS]
PU1 J2 T1 HEAD C1
[VALVES]
V1 J1 J2 12 PRV 50
[PATTERNS]
PAT1 1.0 1.2
VP1 VARIABLE
[CURVES]
C1 100 50
E1 EFFICIENCY
E1 100 75
)";

    // Reads the base network, then one line of a section (an InpSection code) as the property
    // pass reads it; the code of the line's fault, 0 when it has none.
    int readLine(int section, const std::string& line) {
        EXPECT_EQ(read(BASE), 0) << log();
        lineToken = "<none>";
        PropertyParser parser(network.get());
        try {
            parser.parseLine(line, section);
        } catch (InputError& error) {
            lineToken = error.token;
            return error.code;
        }
        return 0;
    }

    std::string lineToken; // of the last line's fault
};
