#include "engine/memory/Workspace.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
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

}  // namespace

Workspace::~Workspace()
{
    GiveBack();
}

void Workspace::GiveBack() noexcept
{
    for (Block& block : idle_) {
        std::free(block.at);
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
    while (idleBytes_ > 2 * usual + Slack) {
        Block* largest = &idle_[0];
        for (Block& block : idle_)
            if (block.bytes > largest->bytes)
                largest = &block;
        std::free(largest->at);
        idleBytes_ -= largest->bytes;
        *largest = {};
    }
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

void* TakeBulkBlock(std::size_t bytes)
{
    const std::size_t rounded = RoundUp(bytes);
    void* block = inUse ? inUse->Take(rounded) : nullptr;
    if (!block) {
        block = std::aligned_alloc(HugePage, rounded);
        if (!block)
            throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        madvise(block, rounded, MADV_HUGEPAGE);  // only a hint: failure is harmless
#endif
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
#if defined(__GLIBC__)
    const std::size_t size = malloc_usable_size(block);
#else
    const std::size_t size = RoundUp(bytes);
#endif
    if (inUse) {
        inUse->lentNow_ -= std::min<std::uint64_t>(inUse->lentNow_, RoundUp(bytes));
        if (inUse->Keep(block, size))
            return;
    }
    std::free(block);
}

}  // namespace Engine
