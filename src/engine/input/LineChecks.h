// What every group of the validator's second-pass checks shares: the names recorded in the
// first pass, the stream that takes a faulty line's one message, and the word rules of the
// input file (numbers, the "*" that stands for no pattern or curve, names that must exist).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "InputNameRegistry.h"
#include "TextUtilities.h"

class LineChecks {
public:
    using Words = std::vector<std::string>;

    LineChecks(InputNameRegistry& registry, std::ostream& errors)
        : registry(registry), errors(errors) {}

protected:
    // Writes the line's message, the short text of the input error, a blank, the token and a
    // newline; always false, so that a check can end with `return fault(...)`.
    bool fault(int errorNumber, const std::string& token) const;
    bool tooFewItems() const;

    static bool isNumber(const std::string& word);
    // False after writing the invalid-number message for the word: not a number, or, as the
    // reader's fields, not in `range`.
    bool number(const std::string& word) const;
    bool number(const std::string& word, double& value,
                TextUtilities::Range range = TextUtilities::Range::ANY) const;
    bool positiveNumber(const std::string& word) const;
    bool nonNegativeNumber(const std::string& word) const;

    // False after writing the undefined-object message for the name.
    bool known(const InputNameRegistry::NameMap& names, const std::string& name) const;
    // A pattern or curve reference: "*" for none or a recorded name.
    bool knownOrNone(const InputNameRegistry::NameMap& names, const std::string& name) const;

    InputNameRegistry& registry;
    std::ostream& errors;
};
