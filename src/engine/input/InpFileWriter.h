// Writes a network back as an input file: its title, elements, properties, options and regions,
// in user units, so that reading the file again gives the same network.
#pragma once

#include <sstream>
#include <string>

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
    // folder, a device, a pipe, a socket) is refused and left alone.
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
    void number(double value, int width);
    // Whether the link's line is written; lines of other sections about it follow that choice.
    bool isWritten(const Link* link) const;
    bool isWritten(const Node* node) const;

    Network* network = nullptr; // borrowed
    // The whole text is made first and then written in one go, so that every write to the disk
    // can be checked and a failure leaves the target alone.
    std::ostringstream file;
};
