// Post's criterion over the class flags of a system, and the smallest basis.
//
// Each operand is reduced to its "escape mask": bit c set when it lies outside
// class c. A subsystem is complete when the OR of its masks is all five bits.
// There are only 32 masks, so the smallest cover is found by a breadth-first
// search over the 32 OR values reachable from the masks present, and the
// lexicographically first basis of that size is built position by position:
// a position is taken when the masks after it can still finish the cover with
// the slots left. No step recurses, and each operand is looked at a bounded
// number of times.
#include "analyses/completeness.h"

#include <array>
#include <cstddef>

namespace qv {

namespace {

constexpr unsigned kAllClasses = (1u << kPostClassCount) - 1;
constexpr int kMaskCount = 1 << kPostClassCount;
constexpr int kUnreachable = kMaskCount + 1;

unsigned escapeMask(const PostFlags& f) {
    unsigned m = 0;
    if (!f.t0) m |= 1u << static_cast<int>(PostClass::T0);
    if (!f.t1) m |= 1u << static_cast<int>(PostClass::T1);
    if (!f.l) m |= 1u << static_cast<int>(PostClass::L);
    if (!f.s) m |= 1u << static_cast<int>(PostClass::S);
    if (!f.m) m |= 1u << static_cast<int>(PostClass::M);
    return m;
}

// The fewest masks from `present` (bit k set when mask k is available) whose OR
// with `start` is every class; kUnreachable when no number of them is enough.
int fewestToCover(std::uint32_t present, unsigned start) {
    std::array<int, kMaskCount> dist{};
    dist.fill(kUnreachable);
    std::array<unsigned, kMaskCount> queue{};
    int head = 0;
    int tail = 0;
    dist[start] = 0;
    queue[static_cast<std::size_t>(tail++)] = start;
    while (head < tail) {
        const unsigned s = queue[static_cast<std::size_t>(head++)];
        if (s == kAllClasses) return dist[s];
        for (unsigned m = 0; m < static_cast<unsigned>(kMaskCount); ++m) {
            if (!(present & (std::uint32_t{1} << m))) continue;
            const unsigned next = s | m;
            if (dist[next] != kUnreachable) continue;
            dist[next] = dist[s] + 1;
            queue[static_cast<std::size_t>(tail++)] = next;
        }
    }
    return kUnreachable;
}

}  // namespace

std::vector<PostClass> classesOf(const PostFlags& flags) {
    std::vector<PostClass> out;
    if (flags.t0) out.push_back(PostClass::T0);
    if (flags.t1) out.push_back(PostClass::T1);
    if (flags.l) out.push_back(PostClass::L);
    if (flags.s) out.push_back(PostClass::S);
    if (flags.m) out.push_back(PostClass::M);
    return out;
}

SystemCompleteness systemCompleteness(const std::vector<PostFlags>& operands) {
    SystemCompleteness result;
    result.holdsAll = PostFlags{true, true, true, true, true};
    const std::size_t count = operands.size();
    std::vector<unsigned> masks(count);
    unsigned all = 0;
    for (std::size_t i = 0; i < count; ++i) {
        masks[i] = escapeMask(operands[i]);
        all |= masks[i];
        const PostFlags& f = operands[i];
        result.holdsAll.t0 = result.holdsAll.t0 && f.t0;
        result.holdsAll.t1 = result.holdsAll.t1 && f.t1;
        result.holdsAll.l = result.holdsAll.l && f.l;
        result.holdsAll.s = result.holdsAll.s && f.s;
        result.holdsAll.m = result.holdsAll.m && f.m;
    }
    if (all != kAllClasses) {
        result.weak = !result.holdsAll.l && !result.holdsAll.s && !result.holdsAll.m;
        return result;
    }
    result.complete = true;

    // after[i]: the set of masks held by operands i..count-1.
    std::vector<std::uint32_t> after(count + 1, 0);
    for (std::size_t i = count; i-- > 0;) after[i] = after[i + 1] | (std::uint32_t{1} << masks[i]);

    const int size = fewestToCover(after[0], 0);
    unsigned covered = 0;
    std::size_t next = 0;
    for (int slot = 0; slot < size; ++slot) {
        const int left = size - slot - 1;
        // The first position that still lets the remaining slots finish the
        // cover. One exists: the previous choice was made under this test.
        for (std::size_t i = next; i < count; ++i) {
            const unsigned with = covered | masks[i];
            const bool done = with == kAllClasses;
            if ((left == 0 && done) || (left > 0 && fewestToCover(after[i + 1], with) <= left)) {
                result.basis.push_back(static_cast<int>(i));
                covered = with;
                next = i + 1;
                break;
            }
        }
    }
    return result;
}

}  // namespace qv
