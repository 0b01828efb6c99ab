/*
 * Checks the mass balance bookkeeping on its own, without a network: the totals are set by hand,
 * then read back after init or as the text that report writes to a stream. Since init overwrites
 * every total, each test that reports calls it first and sets the other masses afterwards.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "QualityMassBalance.h"

TEST(QualityMassBalance, InitStartsFromTheStoredMass) {
    QualityMassBalance balance;
    // Nonzero leftovers from an earlier run, so the zeros expected below can only come from init.
    balance.massIn = 1;
    balance.massOut = 2;
    balance.massReacted = 3;
    balance.init(5e6);
    EXPECT_DOUBLE_EQ(balance.initialMass, 5e6);
    EXPECT_DOUBLE_EQ(balance.finalMass, 5e6);
    EXPECT_DOUBLE_EQ(balance.massIn, 0.0);
    EXPECT_DOUBLE_EQ(balance.massOut, 0.0);
    EXPECT_DOUBLE_EQ(balance.massReacted, 0.0);
}

TEST(QualityMassBalance, ReportInMillionsWithImbalance) {
    QualityMassBalance balance;
    balance.init(2e6);
    balance.massIn = 2e6; // supplied 4e6
    balance.massOut = 1e6;
    balance.massReacted = 0.5e6;
    balance.finalMass = 2.1e6; // accounted 3.6e6: 10 % missing
    std::ostringstream out;
    balance.report(out);
    // Masses are printed divided by 1e6, and the percentage is (4e6 - 3.6e6) / 4e6 * 100 = 10.
    EXPECT_EQ(out.str(), "\n  Water Quality Mass Balance"
                         "\n  --------------------------"
                         "\n  Initial Storage           2"
                         "\n  Mass Inflow               2"
                         "\n  Mass Outflow              1"
                         "\n  Mass Reacted              0.5"
                         "\n  Final Storage             2.1"
                         "\n  Percent Imbalance         10\n");
}

TEST(QualityMassBalance, ImbalanceWithoutSupply) {
    struct Case {
        double initial;
        double in;
        double out;
        double fin;
        const char* percent;
    };
    const Case cases[] = {
        {0, 0, 0, 0, "0"},         // nothing at all
        {0, 0, 1e6, 1e6, "-100"},  // only what left and stayed: measured against that
        {0, -1e6, 0, 1e6, "-200"}, // negative supply: measured against the accounted mass
    };
    for (const auto& c : cases) {
        QualityMassBalance balance;
        balance.init(c.initial);
        balance.massIn = c.in;
        balance.massOut = c.out;
        balance.finalMass = c.fin;
        std::ostringstream out;
        balance.report(out);
        std::string text = out.str();
        // The label and its padding belong to the tail; a bare "0" would also match the end of
        // "-100".
        std::string tail = std::string("Percent Imbalance         ") + c.percent + "\n";
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    }
}
