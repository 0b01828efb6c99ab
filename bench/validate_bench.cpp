// Speed of the input-file validator against loading the same file: validating (both passes,
// every check, the messages of the faulty lines) should cost no more than a project load
// (reading, building the network, unit conversion), so that a user can check a file before
// loading it without paying twice. Inputs are the shared benchmark networks and any further
// files named on the command line.
//
// Usage: validate_bench [networks folder] [more files ...]   (default ../shared/networks)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "InpFileValidator.h"
#include "Project.h"

namespace {

namespace fs = std::filesystem;

// Best of a few runs, in milliseconds; what `run` builds and destroys outside the timed part
// is not counted.
double bestMs(const std::function<void()>& run, int repeats) {
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const auto stop = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(stop - start).count());
    }
    return best;
}

void measure(const fs::path& path) {
    const std::string file = path.string();
    int code = 0;
    const double loadMs = bestMs(
        [&] {
            Project project;
            code = project.load(file);
        },
        7);
    std::size_t faulty = 0;
    const double validateMs = bestMs(
        [&] {
            InpFileValidator validator;
            std::string fileErrorText;
            InpFileValidator::LineMessages messages;
            validator.validateFile(file.c_str(), fileErrorText, messages);
            faulty = messages.size();
        },
        7);
    std::printf("| %s | %.1f | %.2f | %.2f | %.2f | %d | %zu |\n", path.filename().c_str(),
                fs::file_size(path) / 1e6, loadMs, validateMs, loadMs / validateMs, code, faulty);
}

} // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? argv[1] : "../shared/networks";
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".inp") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (int i = 2; i < argc; ++i) files.push_back(argv[i]);

    std::printf("| input | MB | load ms | validate ms | load / validate | load code | faulty lines "
                "|\n|---|---|---|---|---|---|---|\n");
    for (const fs::path& path : files) measure(path);
    return 0;
}
