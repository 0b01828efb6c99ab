#include "TextReport.h"

#include "BinaryResultsFile.h"
#include "Errors.h"
#include "Network.h"

void TextReport::writeBanner() {}

void TextReport::writeSummary(const std::string&) { network->writeTitle(sout); }

void TextReport::writeCurrentResults(int) {}

// Results cannot yet be read back from the results file, so there is nothing to report.
int TextReport::write(const std::string&, BinaryResultsFile&) {
    return FileError::NO_RESULTS_SAVED_TO_REPORT;
}
