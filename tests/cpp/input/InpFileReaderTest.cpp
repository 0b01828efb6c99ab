/*
 * Feeds small texts to the input-file reader and checks the network, the recorded faults and the
 * log that result. Reading takes two passes: the object pass creates nodes, links and curves, and
 * the property pass, skipped if the first met a fault, fills in their values. A read with faulty
 * lines ends with the general code 200, so the tests look in faults() for the code of each line.
 * The last test drives a single pass itself, with a parser that throws on purpose.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Errors.h"
#include "InpFileLines.h"
#include "InpFileReader.h"
#include "InputParser.h"
#include "Junction.h"
#include "Link.h"
#include "Network.h"
#include "ReaderFixture.h"

namespace {

using InpFileFormat = ReaderFixture;

TEST_F(InpFileFormat, CommentsAndBlankLinesOnlyGiveAnEmptyNetwork) {
    // The last line is a header behind a semicolon, so it counts as a comment and opens no
    // section.
    EXPECT_EQ(read("; a comment\n\n   \t\n;[JUNCTIONS]\n"), 0);
    EXPECT_EQ(network->count(Element::NODE), 0);
    EXPECT_TRUE(network->inputErrors.empty());
    EXPECT_TRUE(log().empty());
}

TEST_F(InpFileFormat, MissingFileIs302WithoutLogEntry) {
    Network net;
    InpFileReader reader;
    try {
        reader.readFile((folder / "absent.inp").string(), &net);
        FAIL() << "no error for a missing file";
    } catch (FileError& error) {
        EXPECT_EQ(error.code, 302);
    }
    // Nothing is recorded in the network, so the exception is the only sign of the failure and the
    // caller has to report it.
    EXPECT_TRUE(net.msgLog.str().empty());
    EXPECT_TRUE(net.otherErrors.empty());
}

TEST_F(InpFileFormat, HeadersAreMatchedByTheirLeadingLetters) {
    struct Case {
        const char* header;
        bool isJunction;
    };
    // Case, indent and a trailing comment do not matter, and the name may be cut short without its
    // closing bracket: [J is enough for junctions.
    const Case cases[] = {
        {"[JUNCTIONS]", true},   {"[Junctions] ; comment", true},
        {"[junctions]", true},   {"[J", true},
        {"  [JUNCTION]", true},  {"[RES", false},
        {"[RESERVOIRS]", false},
    };
    for (const auto& c : cases) {
        // "N1 10" is a valid line for a junction and for a reservoir, so only the node's type
        // tells which section the header opened.
        const int code = read(std::string(c.header) + "\nN1 10\n");
        EXPECT_EQ(code, 0) << c.header;
        Node* node = network->findNode("N1");
        ASSERT_NE(node, nullptr) << c.header;
        EXPECT_EQ(node->type() == Node::JUNCTION, c.isJunction) << c.header;
    }
}

TEST_F(InpFileFormat, AbbreviatedHeadersFollowTheTableOrder) {
    // [P is a pipe section (before PUMP and PATTERN), [C a curve section, a lone [ the title.
    EXPECT_EQ(read("[JUNCTIONS]\nA 1\nB 2\n[P\nX A B 10 10 100\n[C\nC1 1 2\n[\n  My title\n"), 0);
    ASSERT_NE(network->findLink("X"), nullptr);
    EXPECT_EQ(network->findLink("X")->type(), Link::PIPE);
    EXPECT_NE(network->findCurve("C1"), nullptr);
    ASSERT_EQ(network->title.size(), 1u);
    EXPECT_EQ(network->title[0], "My title");
}

TEST_F(InpFileFormat, UnknownHeaderIs203AndKeepsThePreviousSection) {
    EXPECT_EQ(read("[JUNCTIONS]\nJ1 10\n[XYZ] more words\nJ2 20\n"), 200);
    const auto list = faults();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->code, 203);
    // The token ends at the blank, so "more words" is left out; the fault's section is the one
    // that was open when the header was met.
    EXPECT_EQ(list[0]->token, "[XYZ]");
    EXPECT_EQ(list[0]->section, "[JUNCTION]");
    // The object pass created J2 as a junction of the section before the bad header.
    ASSERT_NE(network->findNode("J2"), nullptr);
    EXPECT_EQ(network->findNode("J2")->type(), Node::JUNCTION);
}

TEST_F(InpFileFormat, UnknownHeaderBeforeAnySectionIsLoggedAsALineOfTheFile) {
    EXPECT_EQ(read("[XYZ]\n"), 200);
    // With no section open there is no name to print, so the message says "line of file" and the
    // fault's section is empty.
    EXPECT_NE(log().find("INVALID KEYWORD [XYZ] at following line of file:\n[XYZ]\n"),
              std::string::npos)
        << log();
    ASSERT_EQ(faults().size(), 1u);
    EXPECT_EQ(faults()[0]->section, "");
}

TEST_F(InpFileFormat, DataBeforeAnyHeaderIsIgnored) {
    EXPECT_EQ(read("J1 100 5\nLINK P1 OPEN\n[JUNCTIONS]\nJ2 10\n"), 0);
    // Only J2 counts: the two lines above the header are dropped without a fault.
    EXPECT_EQ(network->count(Element::NODE), 1);
}

TEST_F(InpFileFormat, DataWithoutAnyHeaderIs203WithTheFirstWord) {
    // Comments and blank lines alone are an empty network; one data line without any header is
    // no input file. Data before a first header stays ignored.
    struct Case {
        const char* text;
        int code;
        const char* token; // of the one fault, "" when there is none
    };
    // In the third row the token is PUMP1, the first word of the first data line, found after
    // skipping the comment line and the indent.
    const Case cases[] = {
        {"; only a comment\n\n", 0, ""},
        {"J1 10\n", 200, "J1"},
        {"; a comment\n\t  PUMP1 J1 J2 ; more\nJ1 10\n", 200, "PUMP1"},
        {"J1 10\n[JUNCTIONS]\nJ2 20\n", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.text), c.code) << c.text;
        const auto list = faults();
        if (c.code == 0) {
            EXPECT_TRUE(list.empty()) << c.text;
            continue;
        }
        // The third row has two data lines but still gives one fault: the missing header is
        // reported once for the file, not for each line.
        ASSERT_EQ(list.size(), 1u) << c.text;
        EXPECT_EQ(list[0]->code, 203) << c.text;
        EXPECT_EQ(list[0]->token, c.token) << c.text;
        EXPECT_NE(
            log().find(std::string("INVALID KEYWORD ") + c.token + " at following line of file:\n"),
            std::string::npos)
            << log();
    }
}

TEST_F(InpFileFormat, LeadingByteOrderMarkIsIgnored) {
    // These three bytes are the UTF-8 byte order mark. Left on the line, they would hide the first
    // header and J1 would be data outside any section.
    const std::string bom = "\xEF\xBB\xBF";
    for (const std::string& text :
         {bom + "[JUNCTIONS]\nJ1 10\n", bom + "[JUNCTIONS]\r\nJ1 10\r\n"}) {
        EXPECT_EQ(read(text), 0);
        ASSERT_NE(network->findNode("J1"), nullptr) << "the first section was read";
        EXPECT_DOUBLE_EQ(network->findNode("J1")->elevation, 10.0);
    }
    // Only at the very start: elsewhere the bytes are part of the line.
    EXPECT_EQ(read("[JUNCTIONS]\n" + bom + "[PIPES]\n"), 200);
    // The mark keeps [PIPES] from being seen as a header, so the line is parsed as a junction
    // whose only word is its name.
    EXPECT_EQ(firstFault(), 202) << "a junction line without elevation";
}

TEST_F(InpFileFormat, WhatIsNotARegularFileIs302) {
    std::filesystem::create_directories(folder / "folder.inp");
    const std::string fifo = (folder / "fifo.inp").string();
    // An ordinary open of a FIFO for reading waits for a writer, and there is none here, so a
    // reader that simply opened it would hang this test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::string> paths = {(folder / "folder.inp").string(), fifo};
    // A regular file whose every read fails: a failed read is no end of the file.
    if (std::filesystem::exists("/proc/self/mem")) paths.push_back("/proc/self/mem");
    for (const std::string& path : paths) {
        Network net;
        InpFileReader reader;
        try {
            reader.readFile(path, &net);
            ADD_FAILURE() << path << " was read";
        } catch (FileError& error) {
            EXPECT_EQ(error.code, 302) << path;
        }
    }
}

TEST_F(InpFileFormat, FaultsBeyondTheFirstHundredOfACodeAreOnlyCounted) {
    // 250 duplicate junctions (204) and 3 unknown headers (203).
    std::string text = "[JUNCTIONS]\nJ1 10\n";
    // J1 is already defined above, so each of these 250 lines is a duplicate.
    for (int i = 0; i < 250; ++i) text += "J1 10\n";
    text += "[XYZ]\n[XYZ]\n[XYZ]\n";
    EXPECT_EQ(read(text), 200);
    int duplicates = 0, keywords = 0;
    for (const InputError* fault : faults()) {
        if (fault->code == 204) ++duplicates;
        if (fault->code == 203) ++keywords;
    }
    // The limit holds for each code separately: the duplicates use up their own allowance, and the
    // three unknown headers that follow are still kept in full.
    EXPECT_EQ(duplicates, InpFileReader::KEPT_FAULTS_PER_CODE);
    EXPECT_EQ(keywords, 3);
    const std::string messages = log();
    // Searches on from one character after each hit until nothing is found, so overlapping matches
    // would count too.
    auto occurrences = [&](const std::string& piece) {
        int n = 0;
        for (auto at = messages.find(piece); at != std::string::npos;
             at = messages.find(piece, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(occurrences("*** INPUT ERROR 204"), 100);
    EXPECT_EQ(occurrences("*** INPUT ERROR 203"), 3);
    // 250 duplicates less the 100 kept leave 150 for the closing line, which is written once.
    EXPECT_EQ(occurrences("\n... and 150 more input errors 204\n"), 1) << messages;
    // A code that stays within its limit gets no such line.
    EXPECT_EQ(occurrences("more input errors 203"), 0);
}

TEST_F(InpFileFormat, CommentsTrailingBlanksAndCarriageReturnsAreCut) {
    EXPECT_EQ(read("[JUNCTIONS]\r\nJ1\t100  ;elevation\r\nJ2 50 \t\r\n[TITLE]\r\nA;B\r\n"), 0);
    EXPECT_DOUBLE_EQ(network->findNode("J1")->elevation, 100.0);
    EXPECT_DOUBLE_EQ(network->findNode("J2")->elevation, 50.0);
    ASSERT_EQ(network->title.size(), 1u);
    // A semicolon starts a comment in the title section too, so "A;B" keeps only "A".
    EXPECT_EQ(network->title[0], "A");
}

TEST_F(InpFileFormat, LastLineWithoutLineFeedIsRead) {
    // J2 ends at the end of the file; a reader that took only lines closed by a line feed would
    // lose it.
    EXPECT_EQ(read("[JUNCTIONS]\nJ1 100\nJ2 70"), 0);
    ASSERT_NE(network->findNode("J2"), nullptr);
    EXPECT_DOUBLE_EQ(network->findNode("J2")->elevation, 70.0);
}

TEST_F(InpFileFormat, EndDoesNotStopReading) {
    // The text after [END] is skipped without a fault, and the next header opens a section as
    // usual, so both J1 and J2 are created.
    EXPECT_EQ(read("[END]\n[JUNCTIONS]\nJ1 100\n[END]\nignored words\n[JUNCTIONS]\nJ2 1\n"), 0);
    EXPECT_EQ(network->count(Element::NODE), 2);
}

TEST_F(InpFileFormat, IgnoredSectionsAreNotRead) {
    // Several of these lines name objects that do not exist, such as TANK 1 and NODE 1, so code 0
    // means that they were skipped and not parsed.
    EXPECT_EQ(read("[RULES]\nRULE 1\nIF TANK 1 LEVEL > 5\n[VERTICES]\nP1 1 2\n[LABELS]\n1 2 x\n"
                   "[BACKDROP]\nDIMENSIONS 0 0 1 1\n[TAGS]\nNODE 1 A\n[ROUGHNESS]\nx\n"
                   "[MAP]\nFILE x\n"),
              0);
}

TEST_F(InpFileFormat, TitleLinesAreKeptWholeInOrderWithoutIndent) {
    EXPECT_EQ(read("[TITLE]\n  First line  \n\tSecond   line ; note\n[JUNCTIONS]\nJ1 1\n"), 0);
    ASSERT_EQ(network->title.size(), 2u);
    EXPECT_EQ(network->title[0], "First line");
    // Blanks inside a title line stay as written; the indent, the comment and the blank before it
    // go.
    EXPECT_EQ(network->title[1], "Second   line");
}

TEST_F(InpFileFormat, FaultIsLoggedWithSectionAndLine) {
    EXPECT_EQ(read("[JUNCTIONS]\nN1 10\n[PIPES]\n  P1 N1 N9 100 10 100 ; to nowhere\n"), 200);
    // The text is compared whole, which fixes its layout, including the two leading line feeds. N1
    // exists, so N9 is the name reported. The line is logged with its indent but without the
    // comment and the blank before it.
    EXPECT_EQ(log(), "\n\n*** INPUT ERROR 205: UNDEFINED OBJECT N9 at following line of [PIPE] "
                     "section:\n  P1 N1 N9 100 10 100\n");
    const auto list = faults();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->section, "[PIPE]");
    EXPECT_EQ(list[0]->line, "  P1 N1 N9 100 10 100");
    // The observer also holds the closing error of the pass.
    ASSERT_EQ(network->inputErrors.size(), 2u);
    EXPECT_EQ(network->inputErrors.back()->code, 200);
}

TEST_F(InpFileFormat, EveryFaultyLineIsReportedAndReadingGoesOn) {
    EXPECT_EQ(read("[JUNCTIONS]\nJ1 x\nJ2 20\nJ3\nJ4 40\n"), 200);
    const auto list = faults();
    // J1 has a bad number (206) and J3 no elevation (202). Neither keeps the lines after it from
    // getting their values, as J2 and J4 show.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->code, 206);
    EXPECT_EQ(list[0]->token, "x");
    EXPECT_EQ(list[1]->code, 202);
    EXPECT_DOUBLE_EQ(network->findNode("J2")->elevation, 20.0);
    EXPECT_DOUBLE_EQ(network->findNode("J4")->elevation, 40.0);
}

TEST_F(InpFileFormat, ObjectPassFaultSkipsThePropertyPass) {
    // The second J1 is a duplicate found in the object pass. J2 and the pipe come after it, so
    // their presence shows that the scan went on.
    EXPECT_EQ(read("[JUNCTIONS]\nJ1 10\nJ1 20\nJ2 30\n[PIPES]\nJ1 J1 J2 1 1 1\n"), 200);
    const auto list = faults();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->code, 204);
    EXPECT_EQ(list[0]->token, "J1");
    // The whole file was scanned for objects, but no property was read.
    EXPECT_NE(network->findNode("J2"), nullptr);
    EXPECT_NE(network->findLink("J1"), nullptr) << "a node and a link may share a name";
    // The file gives J2 an elevation of 30, so 0 shows that its properties were not read. For the
    // same reason the pipe exists but is not joined to its end nodes: code that runs after such a
    // fault must expect null ends.
    EXPECT_DOUBLE_EQ(network->findNode("J2")->elevation, 0.0);
    EXPECT_EQ(network->findLink("J1")->fromNode, nullptr);
}

} // namespace

namespace {

// A parser whose lines fail with whatever the test asks for, to see how the reader reports
// failures that are not input errors.
class FailingParser : public InputParser {
public:
    explicit FailingParser(Network* network) : InputParser(network) {}
    // The text of the line picks the failure, and any other text, such as "fine", is accepted. The
    // section number is ignored.
    void parseLine(const std::string& line, int) override {
        if (line == "runtime") throw std::runtime_error("boom");
        if (line == "system") throw SystemError(SystemError::OUT_OF_MEMORY);
        // An int is not derived from std::exception, so a handler for that type would miss it and
        // the exception would leave the pass.
        if (line == "other") throw 42;
    }
};

TEST_F(InpFileFormat, FailuresOutsideTheInputErrorsAreLoggedWithTheirLine) {
    Network net;
    InpFileReader reader;
    InpFileLines file;
    // parseFile takes a file that is already open, so this one pass runs without readFile and
    // without an object pass before it.
    ASSERT_TRUE(file.open(write("[PIPES]\nruntime\nfine\n[JUNCTIONS]\nsystem\nother\n").c_str()));
    FailingParser parser(&net);
    try {
        reader.parseFile(file, &parser);
        FAIL() << "the pass met faults";
    } catch (InputError& error) {
        // The general error comes only after the last line: the entries for "system" and "other"
        // checked below show that no failure cut the pass short.
        EXPECT_EQ(error.code, 200);
    }
    const std::string log = net.msgLog.str();
    // The text of the std::runtime_error, "boom", stands where an input error would name its
    // token.
    EXPECT_NE(log.find("\n\n*** INPUT ERROR 208: UNSPECIFIED INPUT ERROR boom at following line "
                       "of [PIPE] section:\nruntime\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\n\n*** SYSTEM ERROR 101: OUT OF MEMORY at following line of [JUNCTION] "
                       "section:\nsystem\n"),
              std::string::npos)
        << log;
    // The thrown 42 has no text to show, so the token is empty and two blanks stand before "at".
    EXPECT_NE(log.find("208: UNSPECIFIED INPUT ERROR  at following line of [JUNCTION] section:\n"
                       "other\n"),
              std::string::npos)
        << log;
    ASSERT_EQ(net.inputErrors.size(), 2u);
    // The list holds base-class pointers, so the cast is needed to reach section and line. It also
    // proves that the runtime error was turned into an InputError.
    const auto* first = dynamic_cast<const InputError*>(net.inputErrors[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->section, "[PIPE]");
    EXPECT_EQ(first->line, "runtime");
    // The system error is kept in this separate list with its own code, 101, and is not turned
    // into an input error.
    ASSERT_EQ(net.otherErrors.size(), 1u);
    EXPECT_EQ(net.otherErrors[0]->code, 101);
}

} // namespace
