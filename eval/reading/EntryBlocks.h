#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "DataSet.h"

// Entries as they are read, before their count is known: after a few on the heap, in blocks
// of their own pages, which go back to the system one by one as the entries move into a
// vector of exactly their size. A growing vector would hold up to three times the entries
// while it moves them.
class EntryBlocks {
  public:
    void push_back(const RecordedEntry& entry);
    std::size_t size() const { return count; }
    // Appends every entry to `entries` in order and leaves this empty.
    void moveInto(std::vector<RecordedEntry>& entries);

  private:
    struct Unmap {
        void operator()(RecordedEntry* block) const;
    };
    std::vector<RecordedEntry> head;
    std::vector<std::unique_ptr<RecordedEntry, Unmap>> blocks;
    std::size_t count = 0;
};
