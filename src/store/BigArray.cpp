#include "store/BigArray.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace {
// Below this a block comes from the heap, which has room for it already.
constexpr std::size_t MappedFrom = std::size_t(1) << 20;
constexpr std::size_t HugePage = std::size_t(2) << 20;

std::size_t RoundUp(std::size_t n, std::size_t to)
{
    return (n + to - 1) / to * to;
}

// The last large block given back, kept for the next one of its size: a save
// or a read that repeats then reuses pages already in place instead of having
// fresh ones cleared. Blocks are made and given back on two threads.
std::mutex spareLock;
void* spare = nullptr;
std::size_t spareLength = 0;

// Puts block (null for none) in the spare's place and unmaps the one it held.
void KeepAsSpare(void* block, std::size_t length)
{
    {
        const std::lock_guard<std::mutex> hold(spareLock);
        std::swap(block, spare);
        std::swap(length, spareLength);
    }
    if (block)
        ::munmap(block, length);
}
} // namespace

void* AllocateBlock(std::size_t bytes)
{
    if (bytes >= MappedFrom) {
        // Whole huge pages, mapped with room to start on a huge-page boundary;
        // the slack on either side goes back at once.
        const std::size_t length = RoundUp(bytes, HugePage);
        {
            const std::lock_guard<std::mutex> hold(spareLock);
            if (spare && spareLength == length)
                return std::exchange(spare, nullptr);
        }
        void* raw = ::mmap(nullptr, length + HugePage, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw != MAP_FAILED) {
            char* const start = static_cast<char*>(raw);
            char* const block =
                reinterpret_cast<char*>(RoundUp(reinterpret_cast<std::uintptr_t>(start), HugePage));
            if (block > start)
                ::munmap(start, static_cast<std::size_t>(block - start));
            const std::size_t tail = HugePage - static_cast<std::size_t>(block - start);
            if (tail > 0)
                ::munmap(block + length, tail);
            // Not advised for huge pages: where none is free, the kernel then
            // stops to make one, which cost a start 7-30 ms in one of three
            // against a median no better. A kernel that gives huge pages to
            // every mapping uses them for this one when it has them free.
            return block;
        }
        throw std::bad_alloc();
    }
    void* p = std::malloc(bytes == 0 ? 1 : bytes);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void FreeBlock(void* block, std::size_t bytes)
{
    if (bytes < MappedFrom) {
        std::free(block);
        return;
    }
    // The newest block is the likeliest to be asked for again.
    KeepAsSpare(block, RoundUp(bytes, HugePage));
}

void TrimBlock(void* block, std::size_t bytes, std::size_t used)
{
    // A heap block is left alone: its pages may hold the heap's other blocks.
    if (bytes < MappedFrom)
        return;
    static const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    const std::size_t from = RoundUp(used, page);
    const std::size_t length = RoundUp(bytes, HugePage);
    // A part of a huge page given back splits it; the rest stays in place.
    if (from < length)
        ::madvise(static_cast<char*>(block) + from, length - from, MADV_DONTNEED);
}

void PopulateBlockPart(void* from, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    static const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(from) / page * page;
    const std::uintptr_t end = RoundUp(reinterpret_cast<std::uintptr_t>(from) + bytes, page);
    // An older kernel says no, and the pages come one fault at a time as before.
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
    (void)from;
    (void)bytes;
#endif
}

void ReleaseSpareBlock()
{
    KeepAsSpare(nullptr, 0);
}
