#pragma once

// The recorded entries as the verifier sees them: the 7 press-to-press times of the first 8
// keys and, where the recording has them, their 8 holds.

#include <cstddef>
#include <vector>

#include "DataSet.h"
#include "EntryTimes.h"

// Every subject's entries, in the data set's order. In the benchmark layout (kept features)
// the first 8 H.* columns and the first 7 DD.* columns, in seconds; otherwise the latencies
// and, where the row has them, the holds.
std::vector<std::vector<EntryTimes>> verifierEntriesOf(const DataSet& data);
