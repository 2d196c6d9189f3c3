#pragma once

// Working memory that outlives one run. The window runs Analyze again and
// again on data of much the same size; fresh blocks of megabytes cost a page
// fault per page on first touch each time. A Workspace keeps the large blocks
// a run gave back (suffix index, sort space, list entries: every array made
// with BulkAllocator) and lends them to the next run.

#include <array>
#include <cstddef>
#include <cstdint>

namespace Engine {

class Workspace {
public:
    Workspace() = default;
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    // Frees every idle block. Blocks still lent (held by lists) are freed by
    // their holders as usual.
    ~Workspace();

    // Bytes of the blocks kept idle between runs. Never throws.
    std::uint64_t IdleBytes() const { return idleBytes_; }
    // Frees every idle block. Never throws.
    void GiveBack() noexcept;

private:
    friend class WorkspaceInUse;
    friend void* TakeBulkBlock(std::size_t bytes);
    friend void GiveBulkBlock(void* block, std::size_t bytes) noexcept;

    struct Block {
        void* at = nullptr;
        std::size_t bytes = 0;
    };
    // The smallest idle block of at least `bytes`, and not more than twice
    // that (a much larger one is left for a larger array); nullptr if none.
    void* Take(std::size_t bytes) noexcept;
    // Keeps `block` idle; false when there is no room to note it.
    bool Keep(void* block, std::size_t bytes) noexcept;
    // Frees the idle blocks smaller than `bytes` when they add up to at
    // least `bytes`. Never throws.
    void GiveBackSmallerThan(std::size_t bytes) noexcept;
    // After a run: gives back what a run of the usual size does not need.
    void EndRun() noexcept;

    static constexpr std::size_t Slots = 64;
    std::array<Block, Slots> idle_{};
    std::uint64_t idleBytes_ = 0;
    // Bytes lent during the current run, now and at most.
    std::uint64_t lentNow_ = 0;
    std::uint64_t lentPeak_ = 0;
    // What the last runs needed at most, to tell a usual run from a large one.
    static constexpr std::size_t Remembered = 8;
    std::array<std::uint64_t, Remembered> needs_{};
    std::size_t runs_ = 0;
};

// Lends `workspace` to the large arrays made on this thread while it lives,
// then gives back what the run needed unusually. Scopes do not nest.
class WorkspaceInUse {
public:
    explicit WorkspaceInUse(Workspace& workspace) noexcept;
    WorkspaceInUse(const WorkspaceInUse&) = delete;
    WorkspaceInUse& operator=(const WorkspaceInUse&) = delete;
    ~WorkspaceInUse();

private:
    Workspace& workspace_;
    Workspace* previous_;
};

// A block of at least `bytes` for a large array: an idle one of the
// workspace in use on this thread if one fits, else a fresh one (aligned to a
// huge page, and asked to use huge pages), after freeing the idle blocks too
// small for it when they add up to as much. Throws std::bad_alloc.
void* TakeBulkBlock(std::size_t bytes);
// Gives back a block from TakeBulkBlock of the same `bytes`: kept idle by the
// workspace in use, if any, else freed. Never throws.
void GiveBulkBlock(void* block, std::size_t bytes) noexcept;

}  // namespace Engine
