/*
 * Runs the validator over an input file and turns its findings into a list of texts, where an
 * empty list means the file passed and an unreadable file throws.
 */
#include "AqInpFileValidation.h"

#include <system_error>

namespace AqNetwork {

bool runInpValidator(const std::string& path, std::string& fileErrorText,
                     InpFileValidator::LineMessages& lineMessages, int& errorNumber) {
    // Each call has its own validator, so no result carries over from an earlier file.
    InpFileValidator validator;
    const bool passed = validator.validateFile(path.c_str(), fileErrorText, lineMessages);
    errorNumber = validator.fileErrorNumber();
    return passed;
}

AqStringVector validateInpFile(const std::string& path) {
    std::string fileErrorText;
    InpFileValidator::LineMessages lineMessages;
    int errorNumber = 0;
    AqStringVector result;
    if (runInpValidator(path, fileErrorText, lineMessages, errorNumber)) return result;
    // A file that could not be read must not pass for one without faults.
    if (!fileErrorText.empty()) throw std::system_error(errorNumber, std::generic_category(), path);
    for (const auto& [lineNumber, message] : lineMessages)
        result.pushBack("Line_" + std::to_string(lineNumber) + " " + message);
    return result;
}

} // namespace AqNetwork
