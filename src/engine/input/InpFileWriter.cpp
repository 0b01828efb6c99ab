#include "InpFileWriter.h"

#include <fstream>

#include "Network.h"

int InpFileWriter::writeFile(const std::string& path, Network* network) {
    if (!network) return 0;
    // The element sections are not written yet; refusing keeps a save from silently producing
    // a file that has lost the network's elements.
    for (int kind = Element::NODE; kind <= Element::REGION; ++kind)
        if (network->count(kind) > 0) return 1;
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    if (!out.is_open()) return 1;
    out << "[TITLE]\n";
    for (const std::string& line : network->title) out << line << "\n";
    out.close();
    return out.fail() ? 1 : 0;
}
