// The validator's first pass: records the name of every node, link, pattern, curve and region
// an input file declares, so that the second pass can check references to names declared
// further down, and reports a node or link declared twice and a region of no known type.
#pragma once

#include <ostream>
#include <string>

#include "Validator.h"

class InputNameRegistry;

class ObjectValidator : public Validator {
public:
    ObjectValidator(InputNameRegistry& registry, std::ostream& errors)
        : registry(registry), errors(errors) {}

    bool validateLine(const std::string& line, int section) override;

private:
    bool addNode(const std::string& name, int nodeType);
    bool addLink(const std::string& name, int linkType);
    bool addRegion(const std::string& name, const std::string& typeWord);

    InputNameRegistry& registry;
    std::ostream& errors;
};
