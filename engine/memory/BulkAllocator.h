#pragma once

#include "engine/memory/Workspace.h"

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace Engine {

// An allocator for arrays of millions of small entries. A fresh block of tens
// of megabytes costs thousands of page faults on first touch, which in a
// virtual machine took longer than the analysis that fills it; asking for
// huge pages turns them into a handful, and a workspace in use (Workspace.h)
// lends the blocks of the run before. Small blocks go to the usual heap.
template <typename T>
class BulkAllocator {
public:
    using value_type = T;

    BulkAllocator() = default;
    template <typename U>
    BulkAllocator(const BulkAllocator<U>&) noexcept {}

    T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = count * sizeof(T);
        if (bytes < Threshold)
            return std::allocator<T>().allocate(count);
        return static_cast<T*>(TakeBulkBlock(bytes));
    }

    void deallocate(T* block, std::size_t count) noexcept
    {
        if (count * sizeof(T) < Threshold)
            std::allocator<T>().deallocate(block, count);
        else
            GiveBulkBlock(block, count * sizeof(T));
    }

    template <typename U>
    bool operator==(const BulkAllocator<U>&) const noexcept { return true; }

private:
    static constexpr std::size_t Threshold = std::size_t{4} << 20;
};

// The same for arrays that are filled in full right after they are sized:
// resizing leaves new entries unset instead of writing zeros first.
template <typename T>
class UnsetBulkAllocator : public BulkAllocator<T> {
public:
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = UnsetBulkAllocator<U>;
    };

    UnsetBulkAllocator() = default;
    template <typename U>
    UnsetBulkAllocator(const UnsetBulkAllocator<U>&) noexcept {}

    template <typename U, typename... Args>
    void construct(U* at, Args&&... args)
    {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void*>(at)) U;
        else
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

}  // namespace Engine
