/*
 * Takes the data lines of an input file one at a time, with the code of their section, and hands
 * each to the reader that stores its values in the network. For most sections parseLine cuts the
 * line into the shared fields vector and finds the element that the first field names. The
 * elements must exist before this pass: a node, link, pattern or curve that cannot be found raises
 * an InputError, which parseLine does not catch. Energy and reaction lines are divided once more
 * by their first word, between single elements and the global options.
 */
#include "PropertyParser.h"

#include "Errors.h"
#include "InpSection.h"
#include "InputFields.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "TextUtilities.h"

using TextUtilities::matchNoCase;

// The first switch picks the sections to read and the second sends their lines on, so a new
// section needs a case in both: left out of the first it is ignored, left out of the second its
// lines are cut up and then dropped.
void PropertyParser::parseLine(const std::string& line, int section) {
    if (!network) return;
    switch (section) {
    // Titles and controls take the uncut line; a title cut into fields would lose the spacing
    // between its words.
    case InpSection::TITLE: parseTitle(line); return;
    case InpSection::CONTROL: controlParser.parse(line, network); return;
    case InpSection::JUNCTION:
    case InpSection::RESERVOIR:
    case InpSection::TANK:
    case InpSection::PIPE:
    case InpSection::PUMP:
    case InpSection::VALVE:
    case InpSection::STATUS:
    case InpSection::LEAKAGE:
    case InpSection::PATTERN:
    case InpSection::CURVE:
    case InpSection::EMITTER:
    case InpSection::DEMAND:
    case InpSection::QUALITY:
    case InpSection::SOURCE:
    case InpSection::MIXING:
    case InpSection::COORD:
    case InpSection::ENERGY:
    case InpSection::REACTION:
    case InpSection::OPTION:
    case InpSection::TIME:
    case InpSection::REPORT:
    case InpSection::REGION:
    case InpSection::BOUND:
    case InpSection::DATA_NODE_OF_REGION:
    case InpSection::DATA_REGION_OF_NODE:
    case InpSection::DMA:
    case InpSection::SA:
    case InpSection::VD: break;
    default:
        // Ignored sections ([WDA] and [PMA] carry nothing that is read) and lines before any
        // header.
        return;
    }

    fields.clear();
    TextUtilities::splitTokens(line, fields);
    if (fields.empty()) return;
    // This refers into fields, so fields must stay unchanged until the line is done.
    const std::string& name = fields[0];

    switch (section) {
    case InpSection::JUNCTION:
    case InpSection::RESERVOIR:
    case InpSection::TANK: nodeParser.parseNodeData(network, requireNode(name), fields); break;
    case InpSection::PIPE:
    case InpSection::PUMP:
    case InpSection::VALVE: linkParser.parseLinkData(network, requireLink(name), fields); break;
    case InpSection::STATUS: linkParser.parseStatus(network, requireLink(name), fields); break;
    case InpSection::LEAKAGE: linkParser.parseLeakage(network, requireLink(name), fields); break;
    case InpSection::PATTERN: {
        Pattern* pattern = network->findPattern(name);
        // The pattern reader looks at the pattern's type at once, so a null pointer has to be
        // stopped here.
        if (!pattern) throw InputError(InputError::UNDEFINED_OBJECT, name);
        patternParser.parsePatternData(network, pattern, fields);
        break;
    }
    case InpSection::CURVE: {
        Curve* curve = network->findCurve(name);
        if (!curve) throw InputError(InputError::UNDEFINED_OBJECT, name);
        curveParser.parseCurveData(network, curve, fields);
        break;
    }
    case InpSection::EMITTER: nodeParser.parseEmitter(network, requireNode(name), fields); break;
    case InpSection::DEMAND: nodeParser.parseDemand(network, requireNode(name), fields); break;
    case InpSection::QUALITY: nodeParser.parseQuality(network, requireNode(name), fields); break;
    case InpSection::SOURCE: nodeParser.parseSource(network, requireNode(name), fields); break;
    case InpSection::MIXING: nodeParser.parseMixing(network, requireNode(name), fields); break;
    case InpSection::COORD: nodeParser.parseCoordinates(network, requireNode(name), fields); break;
    case InpSection::ENERGY: parseEnergy(); break;
    case InpSection::REACTION: parseReaction(); break;
    case InpSection::OPTION: optionParser.parseOption(network, fields); break;
    case InpSection::TIME: optionParser.parseTime(network, fields); break;
    case InpSection::REPORT: optionParser.parseReport(network, fields); break;
    // A declaration only has its fields counted, so no region is looked up. The region cases below
    // pass on a null look-up result as it is, because the region reader raises UNDEFINED_OBJECT
    // itself.
    case InpSection::REGION: regionParser.parseRegion(network, nullptr, fields); break;
    case InpSection::BOUND:
        regionParser.parseBound(network, network->findRegion(name), fields);
        break;
    case InpSection::DATA_NODE_OF_REGION:
        regionParser.parseNodeOfRegion(network, network->findRegion(name), fields);
        break;
    case InpSection::DATA_REGION_OF_NODE:
        regionParser.parseRegionOfNode(network, network->findNode(name), fields);
        break;
    case InpSection::DMA: regionParser.parseDma(network, network->findRegion(name), fields); break;
    case InpSection::SA:
        regionParser.parseServiceArea(network, network->findRegion(name), fields);
        break;
    case InpSection::VD:
        regionParser.parseVirtualDistrict(network, network->findRegion(name), fields);
        break;
    default: break;
    }
}

// Tries the node after the last one found and asks the network by name only when that guess fails.
// After the node with index 4 nextNode is 5, so a line about nodes[5] costs one string comparison.
// A stale guess, as after a change of section, cannot return the wrong node because the name is
// compared; the index of the node then found sets the guess right again. An unknown name throws
// and leaves nextNode as it was.
Node* PropertyParser::requireNode(const std::string& name) {
    const std::vector<Node*>& nodes = network->nodes();
    // The size test must come first: after the last node, nextNode equals nodes.size().
    Node* node = nextNode < nodes.size() && nodes[nextNode]->name == name ? nodes[nextNode]
                                                                          : network->findNode(name);
    if (!node) throw InputError(InputError::UNDEFINED_OBJECT, name);
    nextNode = static_cast<std::size_t>(node->index) + 1;
    return node;
}

// Works as requireNode does but with its own position, so lines about nodes do not disturb the
// guess for links.
Link* PropertyParser::requireLink(const std::string& name) {
    const std::vector<Link*>& links = network->links();
    Link* link = nextLink < links.size() && links[nextLink]->name == name ? links[nextLink]
                                                                          : network->findLink(name);
    if (!link) throw InputError(InputError::UNDEFINED_OBJECT, name);
    nextLink = static_cast<std::size_t>(link->index) + 1;
    return link;
}

// A title line is kept whole, without the blanks that indent it in the file.
void PropertyParser::parseTitle(const std::string& line) {
    const std::size_t start = line.find_first_not_of(" \t");
    // For a line of blanks alone start is npos, on which substr would throw, so an empty title
    // line is stored instead.
    network->title.push_back(start == std::string::npos ? std::string() : line.substr(start));
}

// PUMP id keyword value is about one pump; every other line sets a global energy option.
void PropertyParser::parseEnergy() {
    if (matchNoCase(fields[0], "PUMP")) {
        // The count comes before fields[1] is read, which a line of the single word PUMP does not
        // have.
        InputFields::requireFields(fields, 2);
        linkParser.parsePumpEnergy(network, requireLink(fields[1]), fields);
        return;
    }
    optionParser.parseEnergy(network, fields);
}

// BULK or WALL id k is about one pipe, TANK id k about one tank; the rest are global options.
void PropertyParser::parseReaction() {
    const std::string& first = fields[0];
    if (matchNoCase(first, "BULK") || matchNoCase(first, "WALL")) {
        InputFields::requireFields(fields, 3);
        // Only BULK and WALL reach this point, so whatever is not BULK is WALL.
        const LinkParser::ReactionKind kind =
            matchNoCase(first, "BULK") ? LinkParser::BULK : LinkParser::WALL;
        linkParser.parsePipeReaction(network, requireLink(fields[1]), fields, kind);
        return;
    }
    if (matchNoCase(first, "TANK")) {
        InputFields::requireFields(fields, 3);
        nodeParser.parseTankReaction(network, requireNode(fields[1]), fields);
        return;
    }
    optionParser.parseReaction(network, fields);
}
