// Times the evaluation's CSV reader and measures its peak memory against the file's size, on
// large files of each layout that it writes into a temporary folder first (and removes):
// Tallowen's own with kinds and levels, the CMU benchmark's with its 31 columns, and rows of
// one subject in reverse order. Each file is read in a child process of its own, so that
// each peak is the reader's alone. Prints one row per file; a benchmark, not a test.
// Usage: eval_reading_benchmark [MEGABYTES]   (default 256, per layout)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "CsvReader.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSubjects = 1000;

std::string latencyText(std::mt19937_64& random, double scale) {
    // Tallowen's latencies lie on the keypad's 1/64 s, written exactly as 15.625 ms steps.
    std::uniform_int_distribution<int> ticks(4, 40);
    return std::to_string(ticks(random) * 15.625 * scale);
}

// Rows of `kSubjects` subjects in turn, each in its own entry order, until `bytes` are written.
void writeOwnLayout(const fs::path& path, std::size_t bytes) {
    std::ofstream out(path, std::ios::binary);
    out << "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,"
           "latency7,kind,style_level,numeric_level\n";
    std::mt19937_64 random(1);
    std::string row;
    for (std::size_t written = 0, entry = 1; written < bytes; ++entry) {
        for (int s = 0; s < kSubjects && written < bytes; ++s) {
            char start[48];
            row.assign(start, static_cast<std::size_t>(
                                  std::snprintf(start, sizeof start, "subject%d,1,%zu", s, entry)));
            for (int k = 0; k < kLatencyCount; ++k) {
                row += ',';
                std::string ms = latencyText(random, 1.0);
                ms.erase(ms.find_last_not_of('0') + 1);
                if (ms.back() == '.') {
                    ms.pop_back();
                }
                row += ms;
            }
            row += entry == 1 ? ",set,,\n" : entry == 2 ? ",verify,,\n" : ",test,12,7\n";
            out << row;
            written += row.size();
        }
    }
}

void writeBenchmarkLayout(const fs::path& path, std::size_t bytes) {
    std::ofstream out(path, std::ios::binary);
    const char* keys[] = {"period", "t", "i", "e", "five", "Shift.r", "o", "a", "n", "l", "Return"};
    out << "subject,sessionIndex,rep";
    for (int k = 0; k < 11; ++k) {
        out << ",H." << keys[k];
        if (k + 1 < 11) {
            out << ",DD." << keys[k] << '.' << keys[k + 1] << ",UD." << keys[k] << '.'
                << keys[k + 1];
        }
    }
    out << '\n';
    std::mt19937_64 random(2);
    std::uniform_int_distribution<int> tenThousandths(100, 4000);
    std::string row;
    for (std::size_t written = 0, entry = 1; written < bytes; ++entry) {
        for (int s = 0; s < kSubjects && written < bytes; ++s) {
            // Formatted, not joined: GCC 12 warns falsely on joined strings in Release.
            char field[32];
            row.assign(field,
                       static_cast<std::size_t>(std::snprintf(field, sizeof field, "s%d,%zu,%zu", s,
                                                              1 + entry / 50, 1 + entry % 50)));
            for (int column = 0; column < 31; ++column) {
                row.append(field, static_cast<std::size_t>(std::snprintf(
                                      field, sizeof field, ",0.%04d", tenThousandths(random))));
            }
            row += '\n';
            out << row;
            written += row.size();
        }
    }
}

// 200,000 rows of one subject, last entry first.
void writeReverseOrder(const fs::path& path, std::size_t) {
    std::ofstream out(path, std::ios::binary);
    out << "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,"
           "latency7\n";
    for (int entry = 200'000; entry >= 1; --entry) {
        out << "al,1," << entry << ",156.25,203.125,93.75,250,171.875,140.625,187.5\n";
    }
}

// Reads `path` in a child process: seconds, entries and the child's peak resident memory.
void measure(const char* name, const fs::path& path) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const auto begin = std::chrono::steady_clock::now();
        DataSet data;
        const auto error = readEntryFile(path.string(), data);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (error) {
            std::fprintf(stderr, "%s\n", error->message().c_str());
            ::_exit(1);
        }
        std::size_t entries = 0;
        for (const Subject& subject : data.subjects) {
            entries += subject.entries.size();
        }
        const double result[2] = {seconds, static_cast<double>(entries)};
        if (::write(pipeEnds[1], result, sizeof result) != sizeof result) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    double result[2] = {};
    const bool got = ::read(pipeEnds[0], result, sizeof result) == sizeof result;
    ::close(pipeEnds[0]);
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "reading %s failed\n", name);
        std::exit(1);
    }
    const double fileMb = static_cast<double>(fs::file_size(path)) / 1e6;
    const double peakMb = static_cast<double>(usage.ru_maxrss) * 1024 / 1e6;
    std::printf("%-18s %10.1f %11.0f %9.2f %10.1f %9.1f %11.2f\n", name, fileMb, result[1],
                result[0], fileMb / result[0], peakMb, peakMb / fileMb);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 256;
    const std::size_t bytes = megabytes * 1'000'000;
    char pattern[] = "/tmp/eval-reading-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path folder = pattern;
    std::printf("%-18s %10s %11s %9s %10s %9s %11s\n", "layout", "file MB", "entries", "seconds",
                "MB/s", "peak MB", "peak/file");
    const struct {
        const char* name;
        void (*write)(const fs::path&, std::size_t);
    } files[] = {{"own, kinds, levels", writeOwnLayout},
                 {"benchmark (31)", writeBenchmarkLayout},
                 {"one subject, reversed", writeReverseOrder}};
    for (const auto& file : files) {
        const fs::path path = folder / "entries.csv";
        file.write(path, bytes);
        measure(file.name, path);
        fs::remove(path);
    }
    fs::remove(folder);
    return 0;
}
