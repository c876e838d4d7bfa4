#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "AvailableMemory.h"
#include "EvalOptions.h"

// Why the run is refused before any work: its estimated peak (estimatedPeakBytes) is above
// the memory available, or above --max-memory where the user gives it. The message gives
// the estimate, the limit and the options that bring the estimate down; nothing when the
// run fits, or when no limit is known.
std::optional<std::string> memoryRefusal(std::uint64_t estimate, std::uint64_t tests,
                                         const std::optional<AvailableMemory>& available,
                                         const EvalOptions& options);
