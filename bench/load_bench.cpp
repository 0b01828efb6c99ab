// Speed of reading network input files: the two passes of the reader alone, and a whole project
// load (reading, unit conversion, option adjustment). Inputs are synthetic grid networks of
// growing size, written with the sections a large real model carries (junctions with demands
// and patterns, pipes, coordinates, extra demands, patterns, options), so that the time per line
// shows whether loading stays linear in the size of the file; then the shared benchmark networks.
//
// Usage: load_bench [networks folder]   (default ../shared/networks)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Errors.h"
#include "InpFileReader.h"
#include "Network.h"
#include "Project.h"

namespace {

namespace fs = std::filesystem;

// A side x side grid fed by one reservoir; returns the number of lines written.
long writeGrid(const std::string& path, int side) {
    std::ofstream out(path);
    long lines = 0;
    auto name = [](int r, int c) { return "J" + std::to_string(r) + "_" + std::to_string(c); };
    out << "[TITLE]\nSynthetic grid\n[JUNCTIONS]\n";
    lines += 3;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c, ++lines)
            out << name(r, c) << "\t" << 100 + (r * 7 + c * 3) % 50 << "\t" << 0.5 + (c % 4) * 0.25
                << "\tPAT" << (r + c) % 8 << "\t;node\n";
    out << "[RESERVOIRS]\nR1\t200\n[PIPES]\n";
    lines += 3;
    long pipe = 0;
    out << "P" << pipe++ << "\tR1\t" << name(0, 0) << "\t100\t24\t130\n";
    ++lines;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            if (c + 1 < side) {
                out << "P" << pipe++ << "\t" << name(r, c) << "\t" << name(r, c + 1)
                    << "\t250.5\t8\t110\t0\tOpen\n";
                ++lines;
            }
            if (r + 1 < side) {
                out << "P" << pipe++ << "\t" << name(r, c) << "\t" << name(r + 1, c)
                    << "\t180\t6\t100\n";
                ++lines;
            }
        }
    out << "[DEMANDS]\n";
    ++lines;
    for (int r = 0; r < side; r += 2)
        for (int c = 0; c < side; ++c, ++lines) out << name(r, c) << "\t0.3\tPAT1\n";
    out << "[PATTERNS]\n";
    ++lines;
    for (int p = 0; p < 8; ++p)
        for (int row = 0; row < 4; ++row, ++lines)
            out << "PAT" << p << "\t1.0\t1.1\t0.9\t0.8\t1.2\t1.0\n";
    out << "[COORDINATES]\n";
    ++lines;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c, ++lines)
            out << name(r, c) << "\t" << c * 100.25 << "\t" << r * 100.5 << "\n";
    out << "[OPTIONS]\nUnits GPM\nHeadloss H-W\n[TIMES]\nDuration 24:00\n[END]\n";
    lines += 6;
    return lines;
}

double secondsOf(const std::chrono::steady_clock::duration& d) {
    return std::chrono::duration<double>(d).count();
}

// The best of a few runs of `work` on a fresh T, in seconds; building and destroying the T
// (a network or project) are left out of the time.
template <typename T, typename F> double best(int runs, F&& work) {
    double fastest = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto target = std::make_unique<T>();
        const auto start = std::chrono::steady_clock::now();
        work(*target);
        fastest = std::min(fastest, secondsOf(std::chrono::steady_clock::now() - start));
    }
    return fastest;
}

double readOnly(const std::string& path, int& code) {
    return best<Network>(3, [&](Network& network) {
        InpFileReader reader;
        code = 0;
        try {
            reader.readFile(path, &network);
        } catch (HXerror& error) {
            code = error.code;
        }
    });
}

double projectLoad(const std::string& path, int& code) {
    return best<Project>(3, [&](Project& project) { code = project.load(path); });
}

long countLines(const std::string& path) {
    std::ifstream in(path);
    long n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path networks = argc > 1 ? argv[1] : "../shared/networks";
    const fs::path folder = fs::temp_directory_path() / "load_bench_files";
    fs::create_directories(folder);

    std::printf("| input | lines | MB | read ms | Mlines/s | load ms | Mlines/s | code |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    auto row = [](const std::string& label, const std::string& path, long lines) {
        int readCode = 0, loadCode = 0;
        const double read = readOnly(path, readCode);
        const double load = projectLoad(path, loadCode);
        const double mb = static_cast<double>(fs::file_size(path)) / 1e6;
        std::printf("| %s | %ld | %.1f | %.1f | %.2f | %.1f | %.2f | %d |\n", label.c_str(), lines,
                    mb, read * 1e3, lines / read / 1e6, load * 1e3, lines / load / 1e6, loadCode);
    };

    for (int side : {100, 300, 600, 1000}) {
        const std::string path = (folder / ("grid" + std::to_string(side) + ".inp")).string();
        const long lines = writeGrid(path, side);
        row("grid " + std::to_string(side) + "x" + std::to_string(side), path, lines);
        fs::remove(path);
    }
    if (fs::is_directory(networks)) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(networks))
            if (entry.path().extension() == ".inp") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files)
            row(file.filename().string(), file.string(), countLines(file.string()));
    }
    fs::remove_all(folder);
    return 0;
}
