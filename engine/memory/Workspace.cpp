#include "engine/memory/Workspace.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Engine {

namespace {

thread_local Workspace* inUse = nullptr;

constexpr std::size_t HugePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t bytes)
{
    return (bytes + HugePage - 1) / HugePage * HugePage;
}

// Idle blocks beyond twice the usual need, and this much more, are given back.
constexpr std::uint64_t Slack = 16'000'000;

// A block from the C library, aligned to a huge page. Blocks of up to 32 MB
// come from its heap once it has unmapped a larger one, so that a run's
// fresh blocks are often pages a run before it had already touched.
void* MapBlock(std::size_t bytes)
{
    void* block = std::aligned_alloc(HugePage, bytes);
    if (!block)
        throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(block, bytes, MADV_HUGEPAGE);  // only a hint: failure is harmless
#endif
    return block;
}

void UnmapBlock(void* block) noexcept
{
    std::free(block);
}

// The usable size of a block (at least what it was made for).
std::size_t BlockBytes(void* block, std::size_t bytes) noexcept
{
#if defined(__GLIBC__)
    return std::max(RoundUp(bytes), malloc_usable_size(block) / HugePage * HugePage);
#else
    (void)block;
    return RoundUp(bytes);
#endif
}

// Freed blocks that the heap keeps go back to the system.
void ReleaseFreed() noexcept
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

Workspace::~Workspace()
{
    GiveBack();
}

void Workspace::GiveBack() noexcept
{
    for (Block& block : idle_) {
        if (block.at)
            UnmapBlock(block.at);
        block = {};
    }
    idleBytes_ = 0;
}

void* Workspace::Take(std::size_t bytes) noexcept
{
    Block* best = nullptr;
    for (Block& block : idle_)
        if (block.at && block.bytes >= bytes && block.bytes / 2 <= bytes && (!best || block.bytes < best->bytes))
            best = &block;
    if (!best)
        return nullptr;
    void* at = best->at;
    idleBytes_ -= best->bytes;
    *best = {};
    return at;
}

bool Workspace::Keep(void* block, std::size_t bytes) noexcept
{
    for (Block& slot : idle_)
        if (!slot.at) {
            slot = {block, bytes};
            idleBytes_ += bytes;
            return true;
        }
    return false;
}

void Workspace::EndRun() noexcept
{
    needs_[runs_ % Remembered] = lentPeak_;
    ++runs_;
    std::array<std::uint64_t, Remembered> needs = needs_;
    const std::size_t known = std::min(runs_, Remembered);
    std::nth_element(needs.begin(), needs.begin() + known / 2, needs.begin() + known);
    const std::uint64_t usual = needs[known / 2];
    // After a run that needed much more than usual, its largest blocks go first.
    const bool trimming = idleBytes_ > 2 * usual + Slack;
    while (idleBytes_ > 2 * usual + Slack) {
        Block* largest = &idle_[0];
        for (Block& block : idle_)
            if (block.bytes > largest->bytes)
                largest = &block;
        UnmapBlock(largest->at);
        idleBytes_ -= largest->bytes;
        *largest = {};
    }
    if (trimming)
        ReleaseFreed();
    lentNow_ = lentPeak_ = 0;
}

WorkspaceInUse::WorkspaceInUse(Workspace& workspace) noexcept : workspace_(workspace), previous_(inUse)
{
    inUse = &workspace;
}

WorkspaceInUse::~WorkspaceInUse()
{
    inUse = previous_;
    workspace_.EndRun();
}

void Workspace::GiveBackSmallerThan(std::size_t bytes) noexcept
{
    std::uint64_t smaller = 0;
    for (const Block& block : idle_)
        if (block.at && block.bytes < bytes)
            smaller += block.bytes;
    // Fewer than that are likely lent again later in the run.
    if (smaller < bytes)
        return;
    for (Block& block : idle_)
        if (block.at && block.bytes < bytes) {
            UnmapBlock(block.at);
            idleBytes_ -= block.bytes;
            block = {};
        }
}

void* TakeBulkBlock(std::size_t bytes)
{
    const std::size_t rounded = RoundUp(bytes);
    void* block = inUse ? inUse->Take(rounded) : nullptr;
    if (!block) {
        // Idle blocks too small for this one that add up to as much are what
        // the run has finished with (the work arrays of a phase before the
        // lists' storage): held beside a fresh block they would only raise
        // its peak.
        if (inUse)
            inUse->GiveBackSmallerThan(rounded);
        block = MapBlock(rounded);
    }
    if (inUse) {
        inUse->lentNow_ += rounded;
        inUse->lentPeak_ = std::max(inUse->lentPeak_, inUse->lentNow_);
    }
    return block;
}

void GiveBulkBlock(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    // A block may come back larger than asked for: its true size is kept.
    const std::size_t size = BlockBytes(block, bytes);
    if (inUse) {
        inUse->lentNow_ -= std::min<std::uint64_t>(inUse->lentNow_, RoundUp(bytes));
        if (inUse->Keep(block, size))
            return;
    }
    UnmapBlock(block);
}

}  // namespace Engine
