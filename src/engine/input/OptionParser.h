// Reads the sections that set the analysis options: [OPTIONS], [TIMES], [REPORT] and the global
// lines of [ENERGY] and [REACTIONS]. Keywords become codes, names become element indexes and
// clock texts become seconds; numbers keep the file's units.
#pragma once

#include <string>
#include <vector>

class Network;

class OptionParser {
public:
    using Fields = std::vector<std::string>;

    void parseOption(Network* network, const Fields& fields) const;
    void parseTime(Network* network, const Fields& fields) const;
    void parseReport(Network* network, const Fields& fields) const;
    void parseEnergy(Network* network, const Fields& fields) const;
    void parseReaction(Network* network, const Fields& fields) const;

private:
    void setOption(Network* network, const std::string& keyword, const std::string& value) const;
    void parseQualityOption(Network* network, const std::string& word,
                            const std::string& extra) const;
    void parseReportElements(Network* network, bool nodes, const Fields& fields) const;
    void parseReportField(Network* network, const Fields& fields) const;
};
