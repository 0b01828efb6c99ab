#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "InpSection.h"
#include "SectionFixture.h"

namespace {

struct LineCase {
    int section;
    const char* line;
    const char* token; // the field refused with 206
};

class NumericFields : public SectionFixture {
protected:
    template <std::size_t N> void expectRefused(const LineCase (&cases)[N]) {
        for (const auto& c : cases) {
            EXPECT_EQ(readLine(c.section, c.line), 206) << c.line;
            EXPECT_EQ(lineToken, c.token) << c.line;
        }
    }
};

// Every numeric field of the reader reads its whole text as one number: a number followed by
// other characters is refused with 206 and that field, never read as its leading digits.
TEST_F(NumericFields, TrailingTextIsNotANumberInAnyField) {
    const LineCase cases[] = {
        {InpSection::JUNCTION, "J1 12abc", "12abc"},
        {InpSection::JUNCTION, "J1 100 1,5", "1,5"},
        {InpSection::JUNCTION, "J1 100 * * 1e5x", "1e5x"},
        {InpSection::JUNCTION, "J1 100 * * 10 20m", "20m"},
        {InpSection::RESERVOIR, "R1 120ft", "120ft"},
        {InpSection::TANK, "T1 50 10 0 20 30 0.0.0", "0.0.0"},
        {InpSection::TANK, "T1 50 - 0 20 30 0", "-"},
        {InpSection::PIPE, "P1 R1 J1 1000m 12 100", "1000m"},
        {InpSection::PIPE, "P1 R1 J1 1000 12 100 0.5x", "0.5x"},
        {InpSection::PUMP, "PU1 J2 T1 POWER 5hp", "5hp"},
        {InpSection::PUMP, "PU1 J2 T1 HEAD C1 SPEED .", "."},
        {InpSection::VALVE, "V1 J1 J2 12in PRV 50", "12in"},
        {InpSection::VALVE, "V1 J1 J2 12 PRV 50psi", "50psi"},
        {InpSection::DEMAND, "J1 5gpm", "5gpm"},
        {InpSection::EMITTER, "J1 0.5 0.5e", "0.5e"},
        {InpSection::QUALITY, "J1 1.0mg", "1.0mg"},
        {InpSection::SOURCE, "J1 CONCEN 1e", "1e"},
        {InpSection::MIXING, "T1 2COMP 0.5+", "0.5+"},
        {InpSection::COORD, "J1 10 20,5", "20,5"},
        {InpSection::LEAKAGE, "P1 0.1 0.2x", "0.2x"},
        {InpSection::PATTERN, "PAT1 1.0 1.2.3", "1.2.3"},
        {InpSection::PATTERN, "VP1 0:00 1x", "1x"},
        {InpSection::CURVE, "C1 100 50a", "50a"},
        {InpSection::REACTION, "TANK T1 -0.5d", "-0.5d"},
        {InpSection::REACTION, "GLOBAL BULK -0.5/day", "-0.5/day"},
        {InpSection::ENERGY, "GLOBAL PRICE 0.1$", "0.1$"},
        {InpSection::ENERGY, "PUMP PU1 PRICE 0.1$", "0.1$"},
        {InpSection::OPTION, "SPECIFIC_GRAVITY 1.0x", "1.0x"},
        {InpSection::OPTION, "TRIALS 40abc", "40abc"},
        {InpSection::OPTION, "TRIALS 40.7", "40.7"},
        {InpSection::REPORT, "Pressure PRECISION 2.5", "2.5"},
        {InpSection::REPORT, "Pressure PRECISION 2x", "2x"},
        {InpSection::REPORT, "Pressure BELOW 10psi", "10psi"},
        {InpSection::CONTROL, "LINK P1 0.5x AT TIME 1", "0.5x"},
        {InpSection::CONTROL, "LINK P1 OPEN IF NODE T1 ABOVE 20ft", "20ft"},
    };
    expectRefused(cases);
}

// Values outside the range of their field, which the network could not use or a save could not
// write back: a pump of no power would be saved as a line without parameters, a negative
// convergence limit can never be met.
TEST_F(NumericFields, ValuesOutsideTheirFieldsRangeAreRefused) {
    const LineCase cases[] = {
        {InpSection::PUMP, "PU1 J2 T1 POWER 0", "0"},
        {InpSection::PUMP, "PU1 J2 T1 POWER -5", "-5"},
        {InpSection::PUMP, "PU1 J2 T1 HEAD C1 SPEED -1", "-1"},
        {InpSection::PIPE, "P1 R1 J1 0 12 100", "0"},
        {InpSection::PIPE, "P1 R1 J1 1000 12 100 -0.5", "-0.5"},
        {InpSection::MIXING, "T1 2COMP 1.01", "1.01"},
        {InpSection::QUALITY, "J1 -1", "-1"},
        {InpSection::OPTION, "RELATIVE_ACCURACY -0.001", "-0.001"},
        {InpSection::OPTION, "ACCURACY -1", "-1"},
        {InpSection::OPTION, "HEAD_TOLERANCE -1", "-1"},
        {InpSection::OPTION, "FLOW_TOLERANCE -1", "-1"},
        {InpSection::OPTION, "FLOW_CHANGE_LIMIT -1", "-1"},
        {InpSection::OPTION, "SPECIFIC_GRAVITY 1e400", "1e400"},
        {InpSection::JUNCTION, "J1 nan", "nan"},
        {InpSection::JUNCTION, "J1 -inf", "-inf"},
    };
    expectRefused(cases);
    EXPECT_EQ(readLine(InpSection::PUMP, "PU1 J2 T1 POWER 0.5"), 0);
    EXPECT_EQ(readLine(InpSection::OPTION, "RELATIVE_ACCURACY 0"), 0);
}

// The forms that stay numbers under the whole-field rule.
TEST_F(NumericFields, PlainFormsStayNumbers) {
    const LineCase cases[] = {
        {InpSection::JUNCTION, "J1 5.", ""},     {InpSection::JUNCTION, "J1 .5", ""},
        {InpSection::JUNCTION, "J1 -.5 +2", ""}, {InpSection::JUNCTION, "J1 1e2 2.5E-1", ""},
        {InpSection::OPTION, "TRIALS 40.0", ""}, {InpSection::REPORT, "Pressure PRECISION 2", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(readLine(c.section, c.line), 0) << c.line;
}

} // namespace
