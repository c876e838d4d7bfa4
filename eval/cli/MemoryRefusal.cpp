// The refusal of a run that would not fit in memory, with what would make it fit.

#include "MemoryRefusal.h"

#include "DetectorRegistry.h"
#include "MemorySize.h"

std::optional<std::string> memoryRefusal(std::uint64_t estimate, std::uint64_t tests,
                                         const std::optional<AvailableMemory>& available,
                                         const EvalOptions& options) {
    const std::optional<AvailableMemory> limit =
        options.maxMemory ? AvailableMemory{*options.maxMemory, "--max-memory"} : available;
    if (!limit || estimate <= limit->bytes) {
        return std::nullopt;
    }
    std::string message = "this evaluation of " + std::to_string(tests) + " tests needs about " +
                          memorySizeText(estimate) + " at its peak, more than the " +
                          memorySizeText(limit->bytes) + " of " + limit->limit +
                          "; these need less: --impostor-entries K, fewer subjects";
    if (!options.scoresFile.empty()) {
        message += ", no --scores";
    }
    // Under ulimit -v each thread takes its stack and its heap's reserve of address space.
    const bool addressSpace = limit->limit.starts_with("ulimit");
    if (addressSpace && options.threads > 1) {
        message += ", fewer --threads";
    }
    if (trainedDetectorCount(options.detectors.names) > 0) {
        message += ", fewer --detectors";
        if (options.bootstrap > 0) {
            message += ", --bootstrap 0";
            if (options.threads > 1 && !addressSpace) {
                message += ", fewer --threads";
            }
        }
    }
    if (!options.maxMemory) {
        message += "; --max-memory SIZE sets the limit";
    }
    return message;
}
