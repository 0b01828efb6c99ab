#include "OptionParser.h"

#include <cstddef>

#include "Errors.h"
#include "InputFields.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "OptionKeywords.h"
#include "Options.h"
#include "TextUtilities.h"

using namespace InputFields;
using TextUtilities::findKeyword;
using TextUtilities::findKeywordNoCase;
using TextUtilities::matchNoCase;
using TextUtilities::toUpperCase;

using OptionKeywords::ignoredOptionWords;
using OptionKeywords::reportFlagWords;

// ---------------------------------------------------------------------------------------------
// [OPTIONS]: keyword value | keyword word value

void OptionParser::parseOption(Network* network, const Fields& fields) const {
    if (fields.size() < 2) return;
    std::string keyword = toUpperCase(fields[0]);
    std::string value = fields.size() >= 3 ? fields[2] : fields[1];
    if (findKeyword(keyword, ignoredOptionWords) >= 0) return;
    if (keyword == "QUALITY") {
        parseQualityOption(network, fields[1], fields.size() >= 3 ? fields[2] : std::string());
        return;
    }
    OptionKeywords::mapShortKeyword(keyword, value, fields);
    if (!value.empty()) setOption(network, keyword, value);
}

void OptionParser::setOption(Network* network, const std::string& keyword,
                             const std::string& value) const {
    Options& options = network->options;
    int i = findKeyword(keyword, Options::stringOptionKeywords);
    if (i >= 0) {
        const int r = options.setStringOption(static_cast<Options::StringOption>(i), value);
        if (r != 0) throw InputError(r, value);
        return;
    }
    i = findKeyword(keyword, Options::indexOptionKeywords);
    if (i >= 0) {
        const int r =
            options.setIndexOptionByText(static_cast<Options::IndexOption>(i), value, network);
        if (r != 0) throw InputError(r, value);
        return;
    }
    i = findKeyword(keyword, Options::valueOptionKeywords);
    if (i >= 0) {
        const auto option = static_cast<Options::ValueOption>(i);
        options.setValueOption(option, number(value, Options::valueRange(option)));
        return;
    }
    throw InputError(InputError::INVALID_KEYWORD, keyword);
}

// QUALITY NONE | AGE | TRACE node | CHEMICAL [units] | chemical-name [units]
void OptionParser::parseQualityOption(Network* network, const std::string& word,
                                      const std::string& extra) const {
    Options& options = network->options;
    OptionKeywords::setQualityChoice(options, word);
    if (extra.empty()) return;

    const int type = options.indexOption(Options::QUAL_TYPE);
    if (type == Options::TRACE) {
        const int traceNode = network->indexOf(Element::NODE, extra);
        if (traceNode < 0) throw InputError(InputError::UNDEFINED_OBJECT, extra);
        options.setIndexOption(Options::TRACE_NODE, traceNode);
        options.setStringOption(Options::TRACE_NODE_NAME, extra);
    } else if (type == Options::CHEM) {
        const int units = OptionKeywords::chemicalUnitsOf(extra);
        if (units < 0) throw InputError(InputError::INVALID_KEYWORD, extra);
        options.setIndexOption(Options::QUAL_UNITS, units);
    }
}

// ---------------------------------------------------------------------------------------------
// [TIMES]: word [word] time [units]

void OptionParser::parseTime(Network* network, const Fields& fields) const {
    if (fields.size() < 2) return;
    std::string key;
    std::size_t timeField = 2;
    // The key is checked before the time is looked for: a line such as HYDRAULIC_TIMESTEP 1:00
    // names no option, and passing it over for want of a time would lose it without a word.
    const int option = OptionKeywords::timeOptionOf(fields, key, timeField);
    if (option < 0) throw InputError(InputError::INVALID_KEYWORD, key);
    if (fields.size() <= timeField || option == Options::REPORT_STATISTIC) return;

    const std::string& timeText = fields[timeField];
    const std::string units = fields.size() > timeField + 1 ? fields[timeField + 1] : "";
    const int seconds = TextUtilities::timeTextToSeconds(timeText, units);
    if (seconds < 0) throw InputError(InputError::INVALID_TIME, timeText + " " + units);
    network->options.setTimeOption(static_cast<Options::TimeOption>(option), seconds);
}

// ---------------------------------------------------------------------------------------------
// [REPORT]

void OptionParser::parseReport(Network* network, const Fields& fields) const {
    if (fields.size() < 2) return;
    Options& options = network->options;
    const std::string first = toUpperCase(fields[0]);
    if (matchNoCase(first, "PAGESIZE")) return;
    if (matchNoCase(first, "FILE")) {
        // The report file is the one the caller opens; the name in the file changes nothing.
        options.setStringOption(Options::RPT_FILE_NAME, fields[1]);
        return;
    }
    const int flag = findKeyword(first, reportFlagWords);
    if (flag >= 0) {
        OptionKeywords::setReportFlag(options, flag, first, fields[1]);
        return;
    }
    if (matchNoCase(first, "NODES"))
        parseReportElements(network, true, fields);
    else if (matchNoCase(first, "LINKS"))
        parseReportElements(network, false, fields);
    else
        parseReportField(network, fields);
}

// NODES ALL | NONE | name [name ...], and the same for LINKS. A list flags the elements and
// leaves the ALL/NONE choice as it was.
void OptionParser::parseReportElements(Network* network, bool nodes, const Fields& fields) const {
    const Options::IndexOption option = nodes ? Options::REPORT_NODES : Options::REPORT_LINKS;
    if (matchNoCase(fields[1], "ALL")) {
        network->options.setIndexOption(option, Options::ALL);
        return;
    }
    if (matchNoCase(fields[1], "NONE")) {
        network->options.setIndexOption(option, Options::NONE);
        return;
    }
    for (std::size_t i = 1; i < fields.size(); ++i) {
        if (nodes) {
            Node* node = network->findNode(fields[i]);
            if (!node) throw InputError(InputError::UNDEFINED_OBJECT, fields[i]);
            node->report = true;
        } else {
            Link* link = network->findLink(fields[i]);
            if (!link) throw InputError(InputError::UNDEFINED_OBJECT, fields[i]);
            link->report = true;
        }
    }
}

// field YES | NO | PRECISION n | BELOW x | ABOVE x. Node fields are searched first, so a word
// that begins both a node and a link field name selects the node field.
void OptionParser::parseReportField(Network* network, const Fields& fields) const {
    OptionKeywords::ReportFieldSetting setting;
    std::string faultyWord;
    const int result = OptionKeywords::readReportField(fields, setting, faultyWord);
    if (result == OptionKeywords::REPORT_FIELD_PASSED_OVER) return;
    if (result != OptionKeywords::REPORT_FIELD_SET) throw InputError(result, faultyWord);
    network->options.setReportFieldOption(setting.kind, setting.field, setting.enabled,
                                          setting.precision, setting.lower, setting.upper);
}

// ---------------------------------------------------------------------------------------------
// [ENERGY] and [REACTIONS], the lines that are not about one pump, pipe or tank

// GLOBAL PRICE value | GLOBAL PATTERN name | GLOBAL EFFIC percent | DEMAND CHARGE value
void OptionParser::parseEnergy(Network* network, const Fields& fields) const {
    if (fields.size() < 3) return;
    Options& options = network->options;
    if (matchNoCase(fields[0], "GLOBAL")) {
        if (matchNoCase(fields[1], "PRICE")) {
            options.setValueOption(Options::ENERGY_PRICE, number(fields[2]));
        } else if (matchNoCase(fields[1], "PATTERN")) {
            const int index = network->indexOf(Element::PATTERN, fields[2]);
            if (index < 0) throw InputError(InputError::UNDEFINED_OBJECT, fields[2]);
            options.setIndexOption(Options::ENERGY_PRICE_PATTERN, index);
        } else if (matchNoCase(fields[1], "EFFIC")) {
            options.setValueOption(Options::PUMP_EFFICIENCY, number(fields[2]));
        } else {
            throw InputError(InputError::INVALID_KEYWORD, fields[1]);
        }
    } else if (matchNoCase(fields[0], "DEMAND")) {
        options.setValueOption(Options::PEAKING_CHARGE, number(fields[2]));
    } else {
        throw InputError(InputError::INVALID_KEYWORD, fields[0]);
    }
}

// ORDER BULK|WALL|TANK n | GLOBAL BULK|WALL k | LIMITING POTENTIAL c | ROUGHNESS CORRELATION r
void OptionParser::parseReaction(Network* network, const Fields& fields) const {
    requireFields(fields, 3);
    const double value = number(fields[2]);
    std::string faultyWord;
    const int option = OptionKeywords::reactionOptionOf(fields[0], fields[1], faultyWord);
    if (option < 0) throw InputError(InputError::INVALID_KEYWORD, faultyWord);
    network->options.setValueOption(static_cast<Options::ValueOption>(option), value);
}
