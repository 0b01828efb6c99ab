#include "ObjectParser.h"

#include "Errors.h"
#include "InpSection.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Pattern.h"
#include "RegionParser.h"
#include "TextUtilities.h"

using TextUtilities::nextWord;

void ObjectParser::parseLine(const std::string& line, int section) {
    if (!network) return;
    switch (section) {
    case InpSection::JUNCTION:
    case InpSection::RESERVOIR:
    case InpSection::TANK:
    case InpSection::PIPE:
    case InpSection::PUMP:
    case InpSection::VALVE:
    case InpSection::PATTERN:
    case InpSection::CURVE:
    case InpSection::REGION: break;
    default: return;
    }

    std::size_t pos = 0;
    const std::string name = nextWord(line, pos);
    switch (section) {
    case InpSection::JUNCTION: addNode(Node::JUNCTION, name); break;
    case InpSection::RESERVOIR: addNode(Node::RESERVOIR, name); break;
    case InpSection::TANK: addNode(Node::TANK, name); break;
    case InpSection::PIPE: addLink(Link::PIPE, name); break;
    case InpSection::PUMP: addLink(Link::PUMP, name); break;
    case InpSection::VALVE: addLink(Link::VALVE, name); break;
    case InpSection::PATTERN: addPattern(name, line, pos); break;
    case InpSection::CURVE: addCurve(name); break;
    case InpSection::REGION: addRegion(name, line, pos); break;
    default: break;
    }
}

void ObjectParser::addNode(int nodeType, const std::string& name) {
    if (network->indexOf(Element::NODE, name) >= 0)
        throw InputError(InputError::DUPLICATE_ID, name);
    if (!network->addElement(Element::NODE, nodeType, name))
        throw InputError(InputError::CANNOT_CREATE_OBJECT, name);
}

// Links are tested against links only: a node and a link may share a name.
void ObjectParser::addLink(int linkType, const std::string& name) {
    if (network->indexOf(Element::LINK, name) >= 0)
        throw InputError(InputError::DUPLICATE_ID, name);
    if (!network->addElement(Element::LINK, linkType, name))
        throw InputError(InputError::CANNOT_CREATE_OBJECT, name);
}

// A pattern spreads over many lines; only its first line creates it, and that line's second
// word decides its kind. A line with the name alone makes a variable pattern, as an empty word
// matches "VARIABLE".
void ObjectParser::addPattern(const std::string& name, const std::string& line,
                              std::size_t nameEnd) {
    if (network->findPattern(name)) return;
    const std::string second = nextWord(line, nameEnd);
    const int type =
        TextUtilities::matchNoCase(second, "VARIABLE") ? Pattern::VARIABLE : Pattern::FIXED;
    if (!network->addElement(Element::PATTERN, type, name))
        throw InputError(InputError::CANNOT_CREATE_OBJECT, name);
}

void ObjectParser::addCurve(const std::string& name) {
    if (network->findCurve(name)) return;
    if (!network->addElement(Element::CURVE, 0, name))
        throw InputError(InputError::CANNOT_CREATE_OBJECT, name);
}

// A region, like a pattern, may take several lines; the first creates it from its type keyword,
// which is matched exactly.
void ObjectParser::addRegion(const std::string& name, const std::string& line,
                             std::size_t nameEnd) {
    if (network->findRegion(name)) return;
    const std::string second = nextWord(line, nameEnd);
    const int type = TextUtilities::findKeyword(second, RegionParser::typeWords);
    if (type < 0) throw InputError(InputError::INVALID_KEYWORD, second);
    if (!network->addElement(Element::REGION, type, name))
        throw InputError(InputError::CANNOT_CREATE_OBJECT, name);
}
