/*
 * Checks one property line at a time and returns whether it is sound, storing nothing in a
 * network. validateLine splits the line into the shared words vector and passes it to the check
 * class of its section, and all of these classes work with the same name registry and error
 * stream. The registry must already hold the declared names, since lines are judged against it.
 * Faults are reported by a message and a false result, not by an exception, so the caller can go
 * on to the next line.
 */
#include "PropertyValidator.h"

#include "Errors.h"
#include "InpSection.h"
#include "InputNameRegistry.h"
#include "TextUtilities.h"

using TextUtilities::matchNoCase;

// The registry and the stream are kept by reference and must outlive the validator. The options
// member is declared ahead of the checks, so it is already constructed when optionChecks receives
// it.
PropertyValidator::PropertyValidator(InputNameRegistry& registry, std::ostream& errors)
    : registry(registry), errors(errors), nodeChecks(registry, errors),
      linkChecks(registry, errors), patternChecks(registry, errors), curveChecks(registry, errors),
      controlChecks(registry, errors), optionChecks(registry, errors, options),
      regionChecks(registry, errors) {}

bool PropertyValidator::validateLine(const std::string& line, int section) {
    switch (section) {
    case InpSection::CONTROL: return controlChecks.checkControl(line);
    // These sections pass without a look at their text.
    case InpSection::TITLE:
    case InpSection::RULE:
    case InpSection::ROUGHNESS:
    case InpSection::VERTICES:
    case InpSection::LABEL:
    case InpSection::MAP:
    case InpSection::BACKDROP:
    case InpSection::TAG:
    case InpSection::END:
    case InpSection::WDA:
    case InpSection::PMA:
    case InpSection::NONE: return true;
    default: break;
    }

    words.clear();
    TextUtilities::splitTokens(line, words);
    // The checks below read words[0], so a line without words has to leave here.
    if (words.empty()) return true;

    switch (section) {
    case InpSection::JUNCTION:
    case InpSection::RESERVOIR:
    case InpSection::TANK: return nodeChecks.checkNode(words);
    case InpSection::PIPE:
    case InpSection::PUMP:
    case InpSection::VALVE: return linkChecks.checkLink(words);
    case InpSection::PATTERN: return patternChecks.checkPattern(words);
    case InpSection::CURVE: return curveChecks.checkCurve(words);
    case InpSection::EMITTER:
    case InpSection::DEMAND:
    case InpSection::QUALITY:
    case InpSection::SOURCE:
    case InpSection::MIXING:
    case InpSection::COORD: {
        // The node is looked up once for all six sections, before the words are counted, so a
        // short line about an unknown node is faulted for its name.
        if (!registry.nodes.contains(words[0])) return undefined(words[0]);
        switch (section) {
        case InpSection::EMITTER: return nodeChecks.checkEmitter(words);
        case InpSection::DEMAND: return nodeChecks.checkDemand(words);
        case InpSection::QUALITY: return nodeChecks.checkQuality(words);
        case InpSection::SOURCE: return nodeChecks.checkSource(words);
        case InpSection::MIXING: return nodeChecks.checkMixing(words);
        // Only COORD is left for this default.
        default: return nodeChecks.checkCoordinates(words);
        }
    }
    case InpSection::STATUS:
    case InpSection::LEAKAGE:
        if (!registry.links.contains(words[0])) return undefined(words[0]);
        return section == InpSection::STATUS ? linkChecks.checkStatus(words)
                                             : linkChecks.checkLeakage(words);
    case InpSection::ENERGY: return checkEnergy();
    case InpSection::REACTION: return checkReaction();
    case InpSection::OPTION: return optionChecks.checkOption(words);
    case InpSection::TIME: return optionChecks.checkTime(words);
    case InpSection::REPORT: return optionChecks.checkReport(words);
    case InpSection::REGION: return regionChecks.checkRegion(words);
    case InpSection::BOUND: return regionChecks.checkBound(words);
    case InpSection::DATA_REGION_OF_NODE: return regionChecks.checkRegionOfNode(words);
    case InpSection::DMA: return regionChecks.checkDistrict(words);
    // These three sections share one check because their lines have the same form, a region
    // followed by a node.
    case InpSection::DATA_NODE_OF_REGION:
    case InpSection::SA:
    case InpSection::VD: return regionChecks.checkRegionNode(words);
    // A section without a case in either switch passes unchecked.
    default: return true;
    }
}

// Returns false in each case, so that a caller can report the fault and reject the line in one
// return statement.
bool PropertyValidator::undefined(const std::string& name) const {
    InputError(InputError::UNDEFINED_OBJECT, name).write(errors);
    return false;
}

// PUMP id ... is about one pump; every other line is a global energy line.
bool PropertyValidator::checkEnergy() const {
    // The pump's name is not looked up here; linkChecks gets the whole line.
    if (matchNoCase(words[0], "PUMP")) return linkChecks.checkPumpEnergy(words);
    return optionChecks.checkGlobalEnergy(words);
}

// BULK and WALL lines are about one pipe, TANK lines about one tank; the rest are global.
bool PropertyValidator::checkReaction() const {
    const std::string& first = words[0];
    if (matchNoCase(first, "BULK") || matchNoCase(first, "WALL"))
        return linkChecks.checkPipeReaction(words);
    if (matchNoCase(first, "TANK")) return nodeChecks.checkTankReaction(words);
    return optionChecks.checkGlobalReaction(words);
}
