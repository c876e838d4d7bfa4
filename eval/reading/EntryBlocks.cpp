#include "EntryBlocks.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>
#include <type_traits>

namespace {

// Large enough that the system maps each block apart, so that a block given back is memory
// freed; pages not yet written cost nothing.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
constexpr std::size_t kPerBlock = kBlockBytes / sizeof(RecordedEntry);
// A subject's first entries stay on the heap: a file of many small subjects would otherwise
// need more mappings than the system allows a process.
constexpr std::size_t kHeadEntries = 512;

static_assert(std::is_trivially_copyable_v<RecordedEntry>,
              "entries are copied into and out of raw pages");

}  // namespace

void EntryBlocks::Unmap::operator()(RecordedEntry* block) const {
    ::munmap(block, kBlockBytes);
}

void EntryBlocks::push_back(const RecordedEntry& entry) {
    if (blocks.empty() && head.size() < kHeadEntries) {
        head.push_back(entry);
        ++count;
        return;
    }
    const std::size_t inBlocks = count - head.size();
    if (inBlocks == blocks.size() * kPerBlock) {
        void* pages = ::mmap(nullptr, kBlockBytes, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) {
            throw std::bad_alloc();
        }
        blocks.emplace_back(static_cast<RecordedEntry*>(pages));
    }
    new (blocks.back().get() + inBlocks % kPerBlock) RecordedEntry(entry);
    ++count;
}

void EntryBlocks::moveInto(std::vector<RecordedEntry>& entries) {
    entries.reserve(entries.size() + count);
    entries.insert(entries.end(), head.begin(), head.end());
    std::size_t left = count - head.size();
    std::vector<RecordedEntry>().swap(head);
    for (auto& block : blocks) {
        const std::size_t inBlock = std::min(left, kPerBlock);
        entries.insert(entries.end(), block.get(), block.get() + inBlock);
        left -= inBlock;
        block.reset();
    }
    blocks.clear();
    count = 0;
}
