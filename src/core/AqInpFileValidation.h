// Checking an input file from Python without loading it: one text per faulty line, made of
// "Line_", the line number, a blank and the validator's message, in line order.
#pragma once

#include <string>

#include "AqVector.h"
#include "InpFileValidator.h"

namespace AqNetwork {

using AqStringVector = AqVector<std::string>;

// Runs one validator over the file and hands back its result; errorNumber receives the
// system's reason when the file could not be opened or read (0 otherwise).
bool runInpValidator(const std::string& path, std::string& fileErrorText,
                     InpFileValidator::LineMessages& lineMessages, int& errorNumber);

// The faulty lines of the file, empty when the file was read and passed. A file that cannot be
// opened or read throws std::system_error with the system's error number and the path.
AqStringVector validateInpFile(const std::string& path);

} // namespace AqNetwork
