// Sets of rows or columns of the cover problem as arrays of 64-bit words: bit i
// of word i / 64 is element i. Every function takes the word count of the set;
// bits past the last element are kept clear by the callers, so counts and
// emptiness never see them.
#pragma once

#include <bit>
#include <cstdint>

namespace qv::cover::detail {

using Word = std::uint64_t;

inline int wordsFor(int bits) { return (bits + 63) / 64; }
inline bool testBit(const Word* b, int i) { return ((b[i >> 6] >> (i & 63)) & 1u) != 0; }
inline void setBit(Word* b, int i) { b[i >> 6] |= Word{1} << (i & 63); }
inline void clearBit(Word* b, int i) { b[i >> 6] &= ~(Word{1} << (i & 63)); }

// The bits set in one word. Without the processor's own instruction (the
// default target has none) the library's std::popcount is a call per word,
// which the greedy covers and reductions make millions of; the arithmetic
// form below is inlined.
inline int countBits(Word x) {
#if defined(__POPCNT__)
    return std::popcount(x);
#else
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
#endif
}

template <class F>
inline void forEachBit(const Word* b, int words, F&& f) {
    for (int w = 0; w < words; ++w) {
        for (Word x = b[w]; x != 0; x &= x - 1) f(w * 64 + std::countr_zero(x));
    }
}

inline int popcount(const Word* b, int words) {
    int count = 0;
    for (int w = 0; w < words; ++w) count += countBits(b[w]);
    return count;
}

inline bool isEmpty(const Word* b, int words) {
    for (int w = 0; w < words; ++w) {
        if (b[w] != 0) return false;
    }
    return true;
}

// a & mask is a subset of b
inline bool subsetWithin(const Word* a, const Word* mask, const Word* b, int words) {
    for (int w = 0; w < words; ++w) {
        if ((a[w] & mask[w] & ~b[w]) != 0) return false;
    }
    return true;
}

}  // namespace qv::cover::detail
