#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

// Slots 0..size-1, each free or taken, that finds the k-th free one: one bit
// per slot, and a Fenwick tree of the free bits per 64-slot word. A descent
// touches log(size / 64) nodes and one word, so a queue of thousands stays
// within a few cache lines and one of millions within the second-level cache.
class FreeSlots {
public:
    // Every one of `size` slots free; keeps the memory for the next reset.
    void Reset(std::size_t size)
    {
        const std::size_t words = (size + 63) / 64;
        words_.assign(words, ~std::uint64_t{0});
        if (size % 64 != 0)
            words_.back() = (std::uint64_t{1} << (size % 64)) - 1;
        // Slots 1..words of the tree; above them, up to a power of two, a
        // count that a descent never passes.
        tree_.assign(std::bit_ceil(words + 1), ~std::uint32_t{0});
        for (std::size_t node = 1; node <= words; ++node)
            tree_[node] = Ones(words_[node - 1]);
        for (std::size_t node = 1; node <= words; ++node) {
            const std::size_t above = node + (node & (~node + 1));
            if (above <= words)
                tree_[above] += tree_[node];
        }
        words_count_ = words;
    }

    // Takes the (rank+1)-th free slot and says which it is; fewer than
    // rank+1 free slots is a fault of the caller.
    std::size_t TakeNth(std::uint32_t rank)
    {
        std::size_t pos = 0;
        for (std::size_t step = tree_.size() / 2; step > 0; step /= 2) {
            const std::uint32_t below = tree_[pos + step];
            const std::uint32_t past = 0u - static_cast<std::uint32_t>(below <= rank);
            pos += step & past;
            rank -= below & past;
        }
        // pos words hold fewer free slots than asked for: the slot is in word pos.
        std::uint64_t& word = words_[pos];
        const unsigned bit = SelectBit(word, rank);
        word &= ~(std::uint64_t{1} << bit);
        for (std::size_t node = pos + 1; node <= words_count_; node += node & (~node + 1))
            --tree_[node];
        return pos * 64 + bit;
    }

    // Calls visit(slot) for every free slot in increasing order.
    template <typename Visit>
    void ForEachFree(Visit visit) const
    {
        for (std::size_t w = 0; w < words_count_; ++w)
            for (std::uint64_t word = words_[w]; word != 0; word &= word - 1)
                visit(w * 64 + static_cast<std::size_t>(std::countr_zero(word)));
    }

private:
    // Set bits in `word`, without a library call where the target has no
    // instruction for it.
    static std::uint32_t Ones(std::uint64_t word) { return static_cast<std::uint32_t>(ByteOnes(word) * Bytes >> 56); }
    static std::uint64_t ByteOnes(std::uint64_t word)
    {
        word -= (word >> 1) & 0x5555555555555555u;
        word = (word & 0x3333333333333333u) + ((word >> 2) & 0x3333333333333333u);
        return (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    }

    // The index of the (rank+1)-th set bit of `word`, which has more than
    // rank: the byte from running counts of set bits per byte, then the bit.
    static unsigned SelectBit(std::uint64_t word, std::uint32_t rank)
    {
        constexpr std::uint64_t High = 0x8080808080808080u;
        const std::uint64_t running = ByteOnes(word) * Bytes;  // byte b: ones in bytes 0..b
        // Bytes whose running count is at most rank: a prefix of the bytes.
        const std::uint64_t atMost = ((rank * Bytes | High) - running) & High;
        const auto byte = static_cast<unsigned>((atMost >> 7) * Bytes >> 56);
        if (byte > 0)
            rank -= static_cast<std::uint32_t>((running >> (8 * byte - 8)) & 0xFF);
        for (std::uint64_t bits = (word >> (8 * byte)) & 0xFF;; bits &= bits - 1)
            if (rank-- == 0)
                return 8 * byte + static_cast<unsigned>(std::countr_zero(bits));
    }

    static constexpr std::uint64_t Bytes = 0x0101010101010101u;

    std::vector<std::uint64_t> words_;
    std::vector<std::uint32_t> tree_;
    std::size_t words_count_ = 0;
};

}  // namespace Engine
