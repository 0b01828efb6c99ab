/*
 * Lays out a network's run as fixed-width text on one stream, which the network's title, the
 * summary, the tables and the message log all share. Values for the tables come either from the
 * network as it stands or from a results file that is read strictly front to back. A full report
 * first reopens and checks that file, then writes the pending log, the pump energy table and the
 * stored periods, in that order. Rows and headers are separate methods that agree on column
 * widths, and alignment and number format stay set on the stream from one call to the next.
 */
#include "TextReport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <locale>
#include <string>
#include <system_error>

#include "BinaryResultsFile.h"
#include "Errors.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Options.h"
#include "TextUtilities.h"
#include "Units.h"

// The position is the status code, so the order must not change. Codes 0 and 3 both read CLOSED.
const char* const TextReport::linkStatusWords[4] = {"CLOSED", "OPEN", "ACTIVE", "CLOSED"};

namespace {

std::string dashes(int n) { return std::string(static_cast<std::size_t>(n), '-'); }
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

int countNodes(const Network& network, int type) {
    int count = 0;
    for (const Node* node : network.nodes())
        if (node->type() == type) ++count;
    return count;
}

int countLinks(const Network& network, int type) {
    int count = 0;
    for (const Link* link : network.links())
        if (link->type() == type) ++count;
    return count;
}

// The status word of a stored or present status; a code outside the table has none.
const char* statusWordOf(int status) {
    // The bounds test comes before the lookup because the code may come from a float in a file: 2
    // gives ACTIVE, while 4 or -1 gives an empty word instead of reading past the table.
    return (status >= 0 && status < 4) ? TextReport::linkStatusWords[status] : "";
}

} // namespace

// Both pointers are borrowed, so the stream and the network must outlive the report. A null
// network is accepted here and turned away by writeSummary, writeCurrentResults and write; the
// table methods use it without a test.
TextReport::TextReport(std::ostream& out, Network* network) : sout(&out), network(network) {
    // Reports read the same everywhere: no digit grouping or decimal comma from the process.
    // A stream that already reads so is left alone: changing the locale of a file stream with
    // output still pending (after a failed write, say) would leave it unable to flush or close.
    if (out.getloc() != std::locale::classic()) out.imbue(std::locale::classic());
}

// Header and row methods for nodes both ask this, which keeps the sixth column either present in
// both or absent from both.
bool TextReport::hasQuality() const { return network->option(Options::QUAL_TYPE) != 0; }

// -------------------------------------------------------------------------------------------
// Banner and summary

void TextReport::writeBanner() {
    std::ostream& out = *sout;
    // The starred lines are 66 characters wide; the spaced title keeps to that with 1 + 27 + 11 +
    // 26 + 1.
    const std::string stars(66, '*');
    out << "\n  " << stars;
    out << "\n  *" << blanks(27) << "H Y D R A X" << blanks(26) << "*";
    out << "\n  *                   Hydraulic and Water Quality                  *";
    out << "\n  *                   Analysis for Pipe Networks                   *";
    out << "\n  *                         Version 3.0.000                        *";
    out << "\n  " << stars << "\n";
}

void TextReport::writeSummary(const std::string& inpFileName) {
    if (!network) return;
    std::ostream& out = *sout;
    // The title goes out even when the summary is switched off, since the option is tested only
    // afterwards.
    network->writeTitle(out);
    if (network->option(Options::REPORT_SUMMARY) == 0) return;

    const Network& net = *network;
    const int qualType = net.option(Options::QUAL_TYPE);
    out << "\n  Input Data File ............... " << TextUtilities::fileNameOfPath(inpFileName);
    out << "\n  Number of Junctions ........... " << countNodes(net, Node::JUNCTION);
    out << "\n  Number of Reservoirs .......... " << countNodes(net, Node::RESERVOIR);
    out << "\n  Number of Tanks ............... " << countNodes(net, Node::TANK);
    out << "\n  Number of Pipes ............... " << countLinks(net, Link::PIPE);
    out << "\n  Number of Pumps ............... " << countLinks(net, Link::PUMP);
    out << "\n  Number of Valves .............. " << countLinks(net, Link::VALVE);
    out << "\n  Head Loss Model ............... " << net.option(Options::HEADLOSS_MODEL);
    out << "\n  Leakage Model ................. " << net.option(Options::LEAKAGE_MODEL);
    out << "\n  Demand Model .................. " << net.option(Options::DEMAND_MODEL);
    out << "\n  Demand Multiplier ............. " << net.option(Options::DEMAND_MULTIPLIER);
    int emitters = 0;
    for (const Node* node : net.nodes())
        if (node->hasEmitter()) ++emitters;
    out << "\n  Number of Emitters ............ " << emitters;
    out << "\n  Head Tolerance ................ " << net.option(Options::HEAD_TOLERANCE);
    out << "\n  Flow Tolerance ................ " << net.option(Options::FLOW_TOLERANCE);
    out << "\n  Flow Change Limit ............. " << net.option(Options::FLOW_CHANGE_LIMIT);
    out << "\n  Quality Model ................. " << net.option(Options::QUAL_MODEL);
    if (qualType == Options::TRACE)
        out << " Node " << net.option(Options::TRACE_NODE_NAME);
    else if (qualType == Options::CHEM)
        out << "\n  Quality Constituent ........... " << net.option(Options::QUAL_NAME);
    // Sources are counted only when some quality is modelled; without it neither this line nor the
    // quality time step appears.
    if (qualType != Options::NOQUAL) {
        int sources = 0;
        for (const Node* node : net.nodes())
            if (node->qualSource) ++sources;
        out << "\n  Number of Sources ............. " << sources;
    }
    // Time options are held in seconds: a step of 3600 shows as 60 minutes here, and a duration of
    // 86400 as 24 hours below.
    out << "\n  Hydraulic Time Step ........... " << net.option(Options::HYD_STEP) / 60
        << " minutes";
    if (qualType != Options::NOQUAL)
        out << "\n  Quality Time Step ............. " << net.option(Options::QUAL_STEP)
            << " seconds";
    out << "\n  Report Time Step .............. " << net.option(Options::REPORT_STEP) / 60
        << " minutes";
    out << "\n  Total Duration ................ " << net.option(Options::TOTAL_DURATION) / 3600
        << " hours";
    out << "\n";
}

// -------------------------------------------------------------------------------------------
// Tables

void TextReport::formatNumber(float x, int width, int precision) {
    std::ostream& out = *sout;
    // Round-off noise around zero would otherwise show as -0.000.
    if (x > -0.0001f && x < 0.0001f) x = 0.0f;
    // Large values switch to scientific notation to stay within their column: with precision 2,
    // 123456.7 prints as 1.23e+05, while exactly 100000 still prints as 100000.00.
    if (std::fabs(x) > 100000.0f)
        out << std::scientific;
    else
        out << std::fixed;
    // The width holds for the next output only and must be set for each number, whereas the
    // precision and the alignment stay on the stream.
    out << std::right << std::setw(width) << std::setprecision(precision) << x;
    // Puts fixed notation back, so that one large number does not turn whatever is printed next
    // into scientific form.
    out << std::fixed;
}

void TextReport::writeEnergyHeader() {
    std::ostream& out = *sout;
    // Only the word for the volume in the energy-per-volume column depends on the unit system; the
    // figures are printed as they are handed in.
    const char* volumeWord = network->option(Options::UNIT_SYSTEM) == Options::US ? "Mgal" : "m3";
    out << "\n\n\n  Energy Usage:\n";
    // 96 dashes after a two-space indent end at column 98, as do the rows: 26 for the name and six
    // columns of 12.
    out << "  " << dashes(96) << "\n";
    out << blanks(26) << std::right;
    for (const char* word : {"% Time", "Avg. %", "Kw-hr", "Avg.", "Peak", "Cost"})
        out << std::setw(12) << word;
    out << "\n" << std::left << std::setw(26) << "  Pump" << std::right;
    for (const char* word : {"Online", "Effic.", volumeWord, "Kwatts", "Kwatts", "/day"})
        out << std::setw(12) << word;
    out << "\n  " << dashes(96) << "\n";
}

// The six values must come in the order of the header's columns, with the cost per day last, which
// is the one writeEnergy adds up.
void TextReport::writePumpRow(const Link* pump, const float values[6]) {
    std::ostream& out = *sout;
    // Indent and name take 2 + 24 characters, matching the header's 26. The width pads but never
    // cuts, so a longer name pushes its numbers to the right.
    out << "  " << std::left << std::setw(24) << pump->name << std::right << std::showpoint;
    for (int i = 0; i < 6; ++i) formatNumber(values[i], 12, 2);
    out << "\n";
}

void TextReport::writeNodeHeader() {
    std::ostream& out = *sout;
    const bool quality = hasQuality();
    // The rule grows with the table: 84 dashes for name and five columns, 96 when quality adds a
    // sixth.
    const std::string rule = "  " + dashes(84 + (quality ? 12 : 0));
    out << rule << "\n";
    out << blanks(26) << "        Head    Pressure      Demand     Deficit     Outflow";
    if (quality) out << std::right << std::setw(12) << network->option(Options::QUAL_NAME);
    out << "\n" << std::left << std::setw(26) << "  Node" << std::right;
    // Flow appears three times because demand, deficit and outflow share its unit; the labels must
    // keep the order of the titles above them.
    for (Units::Quantity q :
         {Units::LENGTH, Units::PRESSURE, Units::FLOW, Units::FLOW, Units::FLOW})
        out << std::setw(12) << network->unitsLabel(q);
    if (quality) out << std::setw(12) << network->option(Options::QUAL_UNITS_NAME);
    out << "\n" << rule << "\n";
}

void TextReport::writeNodeRow(const Node* node, const float values[6]) {
    std::ostream& out = *sout;
    out << "  " << std::left << std::setw(24) << node->name << std::right << std::showpoint;
    // values[5] is the quality and is read only when the table has a column for it.
    const int columns = hasQuality() ? 6 : 5;
    for (int i = 0; i < columns; ++i) formatNumber(values[i], 12, 3);
    out << "\n";
}

void TextReport::writeLinkHeader() {
    std::ostream& out = *sout;
    const std::string rule = "  " + dashes(72);
    out << rule << "\n";
    out << blanks(26) << "   Flow Rate     Leakage    Velocity   Head Loss      Status";
    out << "\n" << std::left << std::setw(26) << "  Link" << std::right;
    for (Units::Quantity q : {Units::FLOW, Units::FLOW, Units::VELOCITY, Units::HEADLOSS})
        out << std::setw(12) << network->unitsLabel(q);
    out << "\n" << rule << "\n";
}

void TextReport::writeLinkRow(const Link* link, const float values[5]) {
    std::ostream& out = *sout;
    out << "  " << std::left << std::setw(24) << link->name << std::right << std::showpoint;
    for (int i = 0; i < 4; ++i) formatNumber(values[i], 12, 3);
    // The fifth value is a status code carried as a float, and the cast drops any fraction before
    // the word is looked up.
    out << std::right << std::setw(12) << statusWordOf(static_cast<int>(values[4]));
    // Links other than pipes get their type after the status, as in OPEN/ followed by the type's
    // name. It runs on past the column, which is harmless only because it is the last one.
    if (link->type() != Link::PIPE) out << "/" << link->typeStr();
    out << "\n";
}

void TextReport::writeNodeTitle(const std::string& timeText) {
    *sout << "\n\n  Node Results at " << timeText << " hrs\n";
    writeNodeHeader();
}

void TextReport::writeLinkTitle(const std::string& timeText) {
    *sout << "\n\n  Link Results at " << timeText << " hrs\n";
    writeLinkHeader();
}

// -------------------------------------------------------------------------------------------
// Present state

void TextReport::writeCurrentResults(int t) {
    if (!network) return;
    const std::string timeText = TextUtilities::secondsToTimeText(t);
    if (network->option(Options::REPORT_NODES) != 0) {
        writeNodeTitle(timeText);
        float values[BinaryResultsFile::NODE_VALUES];
        for (const Node* node : network->nodes()) {
            // Fills all the values, including the quality that is replaced just below, so this
            // call has to come first.
            BinaryResultsFile::nodeValuesOf(*network, node, values);
            // The table shows the node's own quality, not what a source there lets out.
            values[5] = static_cast<float>(node->quality * network->ucf(Units::CONCEN));
            writeNodeRow(node, values);
        }
    }
    if (network->option(Options::REPORT_LINKS) != 0) {
        writeLinkTitle(timeText);
        float values[BinaryResultsFile::LINK_VALUES];
        for (const Link* link : network->links()) {
            BinaryResultsFile::linkValuesOf(*network, link, values);
            writeLinkRow(link, values);
        }
    }
}

// -------------------------------------------------------------------------------------------
// Stored results

int TextReport::writeEnergy(BinaryResultsFile& resultsFile) {
    constexpr int BAD_FILE = FileError::CANNOT_WRITE_TO_OUTPUT_FILE;
    // Before the end of the run the file holds no energy figures to show.
    if (network->option(Options::REPORT_ENERGY) == 0 || resultsFile.pumps() <= 0 ||
        !resultsFile.hasEnergy())
        return 0;
    // The header goes out before the first read, so a read that fails further down returns its
    // code with part of the table already on the stream.
    writeEnergyHeader();
    if (!resultsFile.seekEnergy()) return BAD_FILE;
    double totalCost = 0.0;
    for (int i = 0; i < resultsFile.pumps(); ++i) {
        int index = -1;
        if (!resultsFile.readPump(index)) return BAD_FILE;
        // The link index comes from the file and is checked before it is used: with 10 links only
        // 0 to 9 pass.
        if (index < 0 || index >= network->count(Element::LINK)) return BAD_FILE;
        writePumpRow(network->link(index), resultsFile.pumpValues);
        totalCost += resultsFile.pumpValues[5];
    }
    *sout << "  " << dashes(96) << "\n";
    float demandCharge = 0.0f;
    // Reads carry on from where the last pump record ended, so the demand charge can be read only
    // after the loop has taken every pump.
    if (!resultsFile.readFloat(demandCharge)) return BAD_FILE;
    *sout << std::left << std::setw(86) << "  Demand Charge:";
    // A label of 86 characters and a number of 12 end at column 98, right under the cost column.
    formatNumber(demandCharge, 12, 2);
    *sout << "\n" << std::left << std::setw(86) << "  Total Cost:";
    // The sum is made in double and narrowed only for printing: pump costs of 12.50 and 7.25 with
    // a demand charge of 5.00 give 24.75.
    formatNumber(static_cast<float>(demandCharge + totalCost), 12, 2);
    *sout << "\n";
    return 0;
}

int TextReport::writeStoredResults(BinaryResultsFile& resultsFile) {
    constexpr int BAD_FILE = FileError::CANNOT_WRITE_TO_OUTPUT_FILE;
    if (resultsFile.periods() <= 0) return 0;
    if (!resultsFile.seekResults()) return BAD_FILE;
    const bool nodes = network->option(Options::REPORT_NODES) != 0;
    const bool links = network->option(Options::REPORT_LINKS) != 0;
    for (int32_t k = 0; k < resultsFile.periods(); ++k) {
        // Worked out in 64 bits so that the product cannot overflow: a first period at 0 and a
        // step of 3600 put period 2 at 7200 seconds.
        const int64_t t = static_cast<int64_t>(resultsFile.firstPeriodTime()) +
                          static_cast<int64_t>(k) * resultsFile.periodStep();
        const std::string timeText = TextUtilities::secondsToTimeText(static_cast<int>(t));
        // Each period holds its node records and then its link records. A table that is switched
        // off must still be skipped over, or the next read would start in the wrong place.
        if (nodes) {
            writeNodeTitle(timeText);
            for (const Node* node : network->nodes()) {
                // Records carry no name here: each one read is paired with the next node in the
                // network's order.
                if (!resultsFile.readNode()) return BAD_FILE;
                writeNodeRow(node, resultsFile.nodeValues);
            }
        } else if (!resultsFile.skipNodes()) {
            return BAD_FILE;
        }
        if (links) {
            writeLinkTitle(timeText);
            for (const Link* link : network->links()) {
                if (!resultsFile.readLink()) return BAD_FILE;
                // The status is cut to its code in a copy, which leaves the reader's own values as
                // they were read.
                float values[5];
                std::copy(resultsFile.linkValues, resultsFile.linkValues + 4, values);
                // The status is stored as a float; its integer part is the code.
                values[4] = std::trunc(resultsFile.linkValues[4]);
                writeLinkRow(link, values);
            }
        } else if (!resultsFile.skipLinks()) {
            return BAD_FILE;
        }
    }
    return 0;
}

bool TextReport::writePendingLog() {
    const std::string pending = network->msgLog.str();
    // With nothing to move, the answer is simply whether the stream is still usable.
    if (pending.empty()) return static_cast<bool>(*sout);
    *sout << pending;
    // A buffered write can seem to succeed, so the stream is flushed before it is tested; only
    // then may the log be emptied.
    sout->flush();
    if (!*sout) return false;
    // str empties the text and clear resets the state flags; the log needs both to take new
    // messages from a fresh start.
    network->msgLog.str("");
    network->msgLog.clear();
    return true;
}

// The summary of the input file is the project's to write; the full report only adds to it.
int TextReport::write(const std::string& /*inpFileName*/, BinaryResultsFile& resultsFile) {
    if (!network || resultsFile.periods() == 0) return FileError::NO_RESULTS_SAVED_TO_REPORT;
    if (!resultsFile.reopenForReading()) {
        std::error_code ec;
        // The error_code form does not throw; if the lookup itself fails the file counts as
        // missing, and the answer is that no results were saved.
        const bool exists = std::filesystem::exists(resultsFile.name(), ec);
        return exists ? FileError::CANNOT_OPEN_OUTPUT_FILE : FileError::NO_RESULTS_SAVED_TO_REPORT;
    }
    // Everything is checked before anything is written, so a file that does not fit the network
    // leaves no half-written report behind.
    int code = resultsFile.checkContents(*network);
    if (code == 0) code = resultsFile.checkRecords(*network);
    if (code != 0) return code;

    // A file stream that was never opened carries no error flag, so it has to be asked directly.
    // For other kinds of stream the cast gives null and only the state is tested.
    const auto* file = dynamic_cast<const std::ofstream*>(sout);
    if ((file && !file->is_open()) || !*sout) return FileError::CANNOT_WRITE_TO_REPORT_FILE;
    if (!writePendingLog()) return FileError::CANNOT_WRITE_TO_REPORT_FILE;

    code = writeEnergy(resultsFile);
    if (code == 0) code = writeStoredResults(resultsFile);
    // Flushed even after a failure, so that what was written gets out; the code of the failed
    // table then takes precedence over a stream error.
    sout->flush();
    if (code != 0) return code;
    return !*sout ? FileError::CANNOT_WRITE_TO_REPORT_FILE : 0;
}
