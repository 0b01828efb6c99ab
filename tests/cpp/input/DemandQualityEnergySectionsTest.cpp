/*
 * Feeds lines of the demand, emitter, quality, source, mixing, coordinate, energy and reaction
 * sections to the input reader, and checks the fault codes and the values stored in the network.
 * There are two routes: readLine takes one line of a given section and leaves the blamed word in
 * lineToken, while read takes a whole text, with BASE supplying the elements, and returns 200 when
 * a line was faulty. Values that an element leaves to an option are settled later by convertUnits,
 * so tests of such values call it between reading and checking.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "Constants.h"
#include "Emitter.h"
#include "Junction.h"
#include "Pipe.h"
#include "Pump.h"
#include "QualSource.h"
#include "SectionFixture.h"
#include "Tank.h"
#include "TankMixing.h"

namespace {

using DemandQualityEnergySections = SectionFixture;

struct LineCase {
    int section;
    const char* line;
    int code;
    const char* token;
};

// Across the sections, 202 means too few items, 203 an unknown keyword, 205 a name that is not
// defined and 206 a number that cannot be read or lies out of range, such as a mixing fraction of
// 1.5 or a quality of -1. A line naming an element of the wrong kind can pass without its value
// being read: TANK J1 x gives 0, TANK T1 x gives 206.
TEST_F(DemandQualityEnergySections, FaultCodesOfEachLineForm) {
    const LineCase cases[] = {
        {InpSection::DEMAND, "J1", 0, ""},
        {InpSection::DEMAND, "R1 10", 0, ""},
        {InpSection::DEMAND, "J1 x", 206, "x"},
        {InpSection::DEMAND, "J1 10 PAT9", 205, "PAT9"},
        {InpSection::DEMAND, "N9 10", 205, "N9"},
        {InpSection::EMITTER, "T1 0.5", 0, ""},
        {InpSection::EMITTER, "J1 x", 206, "x"},
        {InpSection::EMITTER, "J1 0.5 y", 206, "y"},
        {InpSection::EMITTER, "J1 0.5 0.6 PAT9", 205, "PAT9"},
        {InpSection::QUALITY, "J1", 202, ""},
        {InpSection::QUALITY, "J1 -1", 206, "-1"},
        {InpSection::SOURCE, "J1 CONCEN", 202, ""},
        {InpSection::SOURCE, "J1 X 10", 203, "X"},
        {InpSection::SOURCE, "J1 MASS ten", 206, "ten"},
        {InpSection::SOURCE, "J1 MASS 10 PAT9", 205, "PAT9"},
        {InpSection::MIXING, "J1 2COMP", 0, ""},
        {InpSection::MIXING, "T1 STIRRED", 203, "STIRRED"},
        {InpSection::MIXING, "T1 2COMP", 202, ""},
        {InpSection::MIXING, "T1 2COMP 1.5", 206, "1.5"},
        {InpSection::MIXING, "T1 2COMP -0.1", 206, "-0.1"},
        {InpSection::COORD, "J1 5", 202, ""},
        {InpSection::COORD, "J1 5 y", 206, "y"},
        {InpSection::ENERGY, "PUMP", 202, ""},
        {InpSection::ENERGY, "PUMP PU1", 202, ""},
        {InpSection::ENERGY, "PUMP PU9 PRICE 1", 205, "PU9"},
        {InpSection::ENERGY, "PUMP P1 PRICE x", 0, ""},
        {InpSection::ENERGY, "PUMP PU1 PRICE x", 206, "x"},
        {InpSection::ENERGY, "PUMP PU1 EFFIC E9", 205, "E9"},
        {InpSection::ENERGY, "PUMP PU1 PATTERN PAT9", 205, "PAT9"},
        {InpSection::ENERGY, "PUMP PU1 COST 1", 203, "COST"},
        {InpSection::ENERGY, "GLOBAL PRICE", 0, ""},
        {InpSection::ENERGY, "GLOBAL COST 1", 203, "COST"},
        {InpSection::ENERGY, "GLOBAL PATTERN PAT9", 205, "PAT9"},
        {InpSection::ENERGY, "GLOBAL EFFIC x", 206, "x"},
        {InpSection::ENERGY, "DEMAND CHARGE x", 206, "x"},
        {InpSection::ENERGY, "PEAK CHARGE 1", 203, "PEAK"},
        {InpSection::REACTION, "BULK P1", 202, ""},
        {InpSection::REACTION, "BULK P9 -1", 205, "P9"},
        {InpSection::REACTION, "BULK PU1 x", 0, ""},
        {InpSection::REACTION, "WALL P1 x", 206, "x"},
        {InpSection::REACTION, "TANK T9 -1", 205, "T9"},
        {InpSection::REACTION, "TANK J1 x", 0, ""},
        {InpSection::REACTION, "TANK T1 x", 206, "x"},
        {InpSection::REACTION, "ORDER BULK", 202, ""},
        {InpSection::REACTION, "ORDER X 1", 203, "X"},
        {InpSection::REACTION, "ORDER BULK abc", 206, "abc"},
        {InpSection::REACTION, "GLOBAL TANK 1", 203, "TANK"},
        {InpSection::REACTION, "SPEED OF 1", 203, "SPEED"},
    };
    for (const auto& c : cases) {
        const std::string where = InpSection::keywords[c.section] + std::string("] ") + c.line;
        EXPECT_EQ(readLine(c.section, c.line), c.code) << where;
        if (c.code != 0) {
            EXPECT_EQ(lineToken, c.token) << where;
        }
    }
}

TEST_F(DemandQualityEnergySections, DemandLinesAppendCategoriesInOrder) {
    // The 200 comes from J1 x; the line after it is still read, with * standing where a pattern
    // would.
    ASSERT_EQ(read(std::string(BASE) + "[JUNCTIONS]\n[DEMANDS]\nJ1 10\nJ1 5 PAT1\nJ1 x\nJ1 7 *\n"),
              200);
    // static_cast checks nothing at run time, so it relies on BASE defining this name as a
    // junction; the casts below do the same for their kinds.
    auto* j = static_cast<Junction*>(network->findNode("J1"));
    ASSERT_EQ(j->demands.size(), 3u) << "a faulty line appends nothing";
    auto it = j->demands.begin();
    EXPECT_DOUBLE_EQ(it->baseDemand, 10.0);
    EXPECT_EQ(it->timePattern, nullptr);
    ++it;
    EXPECT_DOUBLE_EQ(it->baseDemand, 5.0);
    EXPECT_EQ(it->timePattern, network->findPattern("PAT1"));
    ++it;
    EXPECT_DOUBLE_EQ(it->baseDemand, 7.0);
    EXPECT_DOUBLE_EQ(j->primaryDemand.baseDemand, 0.0) << "the junction's own demand is separate";
}

TEST_F(DemandQualityEnergySections, EmitterWithoutExponentFollowsTheOptionWhereverItStands) {
    // J1 stands before the option and J2 after it, in a second [EMITTERS] section. The underscore
    // in EMITTER_EXPONENT is one spelling; the next test writes the same option as two words.
    ASSERT_EQ(read(std::string(BASE) + "[EMITTERS]\nJ1 0.5\n[OPTIONS]\nEMITTER_EXPONENT 0.7\n"
                                       "[EMITTERS]\nJ2 0.4 0.6 PAT1\n"),
              0);
    auto* j1 = static_cast<Junction*>(network->findNode("J1"));
    auto* j2 = static_cast<Junction*>(network->findNode("J2"));
    ASSERT_NE(j1->emitter, nullptr);
    ASSERT_NE(j2->emitter, nullptr);
    EXPECT_DOUBLE_EQ(j1->emitter->flowCoeff, 0.5);
    // Reading leaves a marker, since the option may still be set further down the file.
    EXPECT_EQ(j1->emitter->exponent, UNSET_VALUE) << "taken from the option on conversion";
    EXPECT_DOUBLE_EQ(j2->emitter->exponent, 0.6);
    EXPECT_EQ(j2->emitter->timePattern, network->findPattern("PAT1"));

    // Missing values are settled here, once the whole text is read: the marker becomes 0.7.
    network->convertUnits();
    EXPECT_DOUBLE_EQ(j1->emitter->exponent, 0.7) << "the option read after the line";
    EXPECT_DOUBLE_EQ(j2->emitter->exponent, 0.6) << "a given exponent stays";
}

TEST_F(DemandQualityEnergySections, OptionsTakeEffectWhereverTheyStand) {
    // Options that stand for values the elements leave out: the same network whether they come
    // before the elements or after them.
    const std::string options = "[OPTIONS]\nPattern PAT1\nDemand Multiplier 1.5\n"
                                "Emitter Exponent 0.8\n[REACTIONS]\nOrder Bulk 2\nOrder Wall 0\n"
                                "Global Bulk -0.3\nGlobal Wall -0.1\n";
    const std::string emitters = "[EMITTERS]\nJ1 0.5\n";
    // In the first order PAT1 is named before BASE defines it, so the objects must be known before
    // the lines that use them are read.
    for (const std::string& text :
         {options + BASE + emitters, std::string(BASE) + emitters + options}) {
        // read has to start from an empty network, or the second text would fault on duplicate
        // names.
        ASSERT_EQ(read(text), 0) << log();
        network->convertUnits();
        EXPECT_EQ(network->option(Options::DEMAND_PATTERN),
                  network->indexOf(Element::PATTERN, "PAT1"));
        EXPECT_DOUBLE_EQ(network->option(Options::DEMAND_MULTIPLIER), 1.5);
        EXPECT_DOUBLE_EQ(network->option(Options::BULK_ORDER), 2.0);
        EXPECT_DOUBLE_EQ(network->option(Options::WALL_ORDER), 0.0);
        auto* pipe = static_cast<Pipe*>(network->findLink("P1"));
        // The pipe left its coefficients out and takes both global ones; the tank below takes the
        // bulk one, -0.3.
        EXPECT_DOUBLE_EQ(pipe->bulkCoeff, -0.3);
        EXPECT_DOUBLE_EQ(pipe->wallCoeff, -0.1);
        EXPECT_DOUBLE_EQ(static_cast<Tank*>(network->findNode("T1"))->bulkCoeff, -0.3);
        EXPECT_DOUBLE_EQ(static_cast<Junction*>(network->findNode("J1"))->emitter->exponent, 0.8);
    }
}

TEST_F(DemandQualityEnergySections, QualitySourceMixingAndCoordinates) {
    // Keywords are matched in lower case too: mass here and 2comp further down.
    ASSERT_EQ(read(std::string(BASE) + "[QUALITY]\nJ1 1.5\n[SOURCES]\nR1 mass 10 PAT1\n"
                                       "[MIXING]\nT1 FIFO 0.3\n[COORDINATES]\nJ2 12.5 -3\n"),
              0);
    EXPECT_DOUBLE_EQ(network->findNode("J1")->initialQuality, 1.5);
    QualSource* source = network->findNode("R1")->qualSource;
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->type, QualSource::MASS);
    EXPECT_DOUBLE_EQ(source->baseStrength, 10.0);
    EXPECT_EQ(source->pattern, network->findPattern("PAT1"));
    auto* tank = static_cast<Tank*>(network->findNode("T1"));
    EXPECT_EQ(tank->mixing.model, TankMixing::FIFO);
    EXPECT_DOUBLE_EQ(tank->mixing.mixingFraction, 0.0) << "only 2COMP reads a fraction";
    EXPECT_DOUBLE_EQ(network->findNode("J2")->x, 12.5);
    EXPECT_DOUBLE_EQ(network->findNode("J2")->y, -3.0);

    // A two-compartment line without its fraction still stores the model.
    ASSERT_EQ(readLine(InpSection::MIXING, "T1 2COMP"), 202);
    EXPECT_EQ(static_cast<Tank*>(network->findNode("T1"))->mixing.model, TankMixing::MIX2);
    ASSERT_EQ(readLine(InpSection::MIXING, "T1 2comp 0.25"), 0);
    EXPECT_DOUBLE_EQ(static_cast<Tank*>(network->findNode("T1"))->mixing.mixingFraction, 0.25);
}

TEST_F(DemandQualityEnergySections, EnergyLines) {
    // GLOBAL and DEMAND lines go to the network's options, PUMP lines to the pump. Upper and mixed
    // case are both taken, and so are EFFICIENCY and EFFIC.
    ASSERT_EQ(read(std::string(BASE) + "[ENERGY]\nGLOBAL EFFICIENCY 75\nGlobal Price 0.12\n"
                                       "Global Pattern PAT1\nDEMAND CHARGE 12\n"
                                       "PUMP PU1 EFFIC E1\nPump PU1 Price 0.2\n"
                                       "PUMP PU1 PATTERN PAT1\n"),
              0);
    const Options& o = network->options;
    EXPECT_DOUBLE_EQ(o.valueOption(Options::PUMP_EFFICIENCY), 75.0) << "a percent, as given";
    EXPECT_DOUBLE_EQ(o.valueOption(Options::ENERGY_PRICE), 0.12);
    // PAT1 is the first pattern, index 0; the options keep an index where the pump keeps a pointer
    // to the pattern.
    EXPECT_EQ(o.indexOption(Options::ENERGY_PRICE_PATTERN), 0);
    EXPECT_DOUBLE_EQ(o.valueOption(Options::PEAKING_CHARGE), 12.0);
    auto* pump = static_cast<Pump*>(network->findLink("PU1"));
    EXPECT_EQ(pump->efficCurve, network->findCurve("E1"));
    // The pump's own 0.2 stands beside the global 0.12 and does not change it.
    EXPECT_DOUBLE_EQ(pump->costPerKwh, 0.2);
    EXPECT_EQ(pump->costPattern, network->findPattern("PAT1"));
}

TEST_F(DemandQualityEnergySections, ReactionLines) {
    // The lines for P1 and T1 come before the GLOBAL ones, so a later global value must not
    // overwrite them: P1 keeps -0.5 although GLOBAL BULK -0.3 follows. No conversion is run, so
    // the options hold the numbers as written.
    ASSERT_EQ(read(std::string(BASE) + "[REACTIONS]\nBULK P1 -0.5\nWall P1 -1.25\nTANK T1 -1\n"
                                       "GLOBAL BULK -0.3\nGLOBAL WALL -0.2\nORDER BULK 2\n"
                                       "ORDER WALL 0\nORDER TANK 1.5\nLIMITING POTENTIAL 4\n"
                                       "ROUGHNESS CORRELATION 0.7\n"),
              0);
    auto* pipe = static_cast<Pipe*>(network->findLink("P1"));
    EXPECT_DOUBLE_EQ(pipe->bulkCoeff, -0.5);
    EXPECT_DOUBLE_EQ(pipe->wallCoeff, -1.25);
    EXPECT_DOUBLE_EQ(static_cast<Tank*>(network->findNode("T1"))->bulkCoeff, -1.0);
    const Options& o = network->options;
    EXPECT_DOUBLE_EQ(o.valueOption(Options::BULK_COEFF), -0.3);
    EXPECT_DOUBLE_EQ(o.valueOption(Options::WALL_COEFF), -0.2);
    EXPECT_DOUBLE_EQ(o.valueOption(Options::BULK_ORDER), 2.0);
    EXPECT_DOUBLE_EQ(o.valueOption(Options::WALL_ORDER), 0.0);
    EXPECT_DOUBLE_EQ(o.valueOption(Options::TANK_ORDER), 1.5);
    // The option's name differs from the line's words: LIMITING POTENTIAL lands here and ROUGHNESS
    // CORRELATION in ROUGHNESS_FACTOR.
    EXPECT_DOUBLE_EQ(o.valueOption(Options::LIMITING_CONCEN), 4.0);
    EXPECT_DOUBLE_EQ(o.valueOption(Options::ROUGHNESS_FACTOR), 0.7);
}

} // namespace
