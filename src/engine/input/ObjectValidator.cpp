#include "ObjectValidator.h"

#include <cstddef>

#include "Errors.h"
#include "InpSection.h"
#include "InputNameRegistry.h"
#include "Link.h"
#include "Node.h"
#include "Pattern.h"
#include "RegionParser.h"
#include "TextUtilities.h"

using TextUtilities::nextWord;

bool ObjectValidator::validateLine(const std::string& line, int section) {
    std::size_t pos = 0;
    switch (section) {
    case InpSection::JUNCTION: return addNode(nextWord(line, pos), Node::JUNCTION);
    case InpSection::RESERVOIR: return addNode(nextWord(line, pos), Node::RESERVOIR);
    case InpSection::TANK: return addNode(nextWord(line, pos), Node::TANK);
    case InpSection::PIPE: return addLink(nextWord(line, pos), Link::PIPE);
    case InpSection::PUMP: return addLink(nextWord(line, pos), Link::PUMP);
    case InpSection::VALVE: return addLink(nextWord(line, pos), Link::VALVE);
    case InpSection::PATTERN: {
        // A pattern's first line decides its kind; a line with the name alone makes it
        // variable, as an empty word matches "VARIABLE".
        const std::string name = nextWord(line, pos);
        if (registry.patterns.contains(name)) return true;
        const bool variable = TextUtilities::matchNoCase(nextWord(line, pos), "VARIABLE");
        registry.patterns.add(name, variable ? Pattern::VARIABLE : Pattern::FIXED);
        return true;
    }
    case InpSection::CURVE: {
        const std::string name = nextWord(line, pos);
        if (!registry.curves.contains(name)) registry.curves.add(name, 0);
        return true;
    }
    case InpSection::REGION: {
        const std::string name = nextWord(line, pos);
        return addRegion(name, nextWord(line, pos));
    }
    default: return true;
    }
}

// Nodes are tested against nodes only, links against links: a node and a link may share a name.
bool ObjectValidator::addNode(const std::string& name, int nodeType) {
    if (registry.nodes.contains(name)) {
        InputError(InputError::DUPLICATE_ID, name).write(errors);
        return false;
    }
    registry.nodes.add(name, nodeType);
    return true;
}

bool ObjectValidator::addLink(const std::string& name, int linkType) {
    if (registry.links.contains(name)) {
        InputError(InputError::DUPLICATE_ID, name).write(errors);
        return false;
    }
    registry.links.add(name, linkType);
    return true;
}

// A region's later lines are continuations: only its first line's type word is looked at.
bool ObjectValidator::addRegion(const std::string& name, const std::string& typeWord) {
    if (registry.regions.contains(name)) return true;
    const int type = TextUtilities::findKeyword(typeWord, RegionParser::typeWords);
    if (type < 0) {
        InputError(InputError::INVALID_KEYWORD, typeWord).write(errors);
        return false;
    }
    registry.regions.add(name, type);
    return true;
}
