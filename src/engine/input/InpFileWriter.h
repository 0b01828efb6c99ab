// Writes a network back as an input file: its title, elements, properties, options and regions,
// in user units, so that reading the file again gives the same network.
#pragma once

#include <sstream>
#include <string>

#include "TextUtilities.h"

class Link;
class Network;
class Node;

class InpFileWriter {
public:
    InpFileWriter() = default;
    InpFileWriter(const InpFileWriter&) = delete;
    InpFileWriter& operator=(const InpFileWriter&) = delete;

    // 0 when written (or when there is no network); 1 when the file could not be written whole,
    // in which case a file already at the path is left as it was. A symbolic link is followed
    // and the file it names replaced; anything at the path that is not a regular file (a
    // folder, a device, a pipe, a socket) is refused and left alone. A value that the reader
    // would refuse throws its InputError instead, and nothing is written.
    int writeFile(const std::string& path, Network* network);

private:
    void writeNetwork();
    void writeTitle();
    void writeJunctions();
    void writeReservoirs();
    void writeTanks();
    void writePipes();
    void writePumps();
    void writeValves();
    void writeDemands();
    void writeEmitters();
    void writeStatus();
    void writeLeakage();
    void writePatterns();
    void writeCurves();
    void writeControls();
    void writeEnergy();
    void writeQuality();
    void writeSources();
    void writeMixing();
    void writeReactions();
    void writeOptions();
    void writeTimes();
    void writeReport();
    void writeCoordinates();
    void writeRegions();
    void writeBounds();
    void writeNodesOfRegions();
    void writeDistricts();
    void writeVirtualDistricts();
    void writeServiceAreas();
    void writeRegionsOfNodes();

    void section(const char* keyword);
    // A text padded to the width, and always followed by at least one blank.
    void field(const std::string& text, int width);
    // A real number as written; a value outside the range (not finite, by default) throws the
    // InputError that the reader would give its line, naming the element, and nothing is saved.
    std::string numberText(double value,
                           TextUtilities::Range range = TextUtilities::Range::ANY) const;
    void number(double value, int width, TextUtilities::Range range = TextUtilities::Range::ANY);
    // Throws the InputError that the reader would give the line being written.
    [[noreturn]] void refuse(int number, const std::string& token) const;
    // The element's name at the start of its line.
    void lineName(const std::string& name);
    // Whether the link's line is written; lines of other sections about it follow that choice.
    bool isWritten(const Link* link) const;
    // Throws the reader's InputError for the first link whose line could not name what the
    // reader needs (both end nodes; a general-purpose valve's curve).
    void refuseUnwritableLinks();
    bool isWritten(const Node* node) const;

    Network* network = nullptr; // borrowed
    // The whole text is made first and then written in one go, so that every write to the disk
    // can be checked and a failure leaves the target alone.
    std::ostringstream file;
    std::string currentSection; // of the line being written, for the message of a refusal
    std::string currentName;
};
