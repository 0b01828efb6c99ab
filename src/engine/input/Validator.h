// One pass of the input-file validator: it is handed every data line of the file with the code
// of its section, and says whether the line is sound. A faulty line has written exactly one
// message to the validator's error stream.
#pragma once

#include <string>

class Validator {
public:
    // `line` is the trimmed line, leading blanks included; `section` an InpSection code.
    virtual bool validateLine(const std::string& line, int section) = 0;

protected:
    // Passes live on the stack of the file validator and are never deleted through this type.
    ~Validator() = default;
};
