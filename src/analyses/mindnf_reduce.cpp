// The reductions of a search node. Each keeps the answer to "is there a cover
// within the target under the decisions so far": a row with one column left
// takes it; a column whose remaining rows lie inside another's goes; a row
// whose columns include all columns of another row goes.

#include "analyses/mindnf_solver.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <vector>

namespace qv::mindnf_detail {

void CoverSolver::take(Node& node, int j) const {
    node.chosen.push_back(j);
    const Word* cb = columnBits(j);
    for (int w = 0; w < rowWords_; ++w) {
        node.rows[static_cast<std::size_t>(w)] &= ~cb[w];
        node.open[static_cast<std::size_t>(w)] &= ~cb[w];
    }
    clearBit(node.columns.data(), j);
}

// Applies the reductions until none applies. False when the node holds no
// cover within the target, or when the control asked to stop (every caller
// checks stopped_ before it trusts the answer). The row comparisons poll the
// control now and then: on 65,536 rows they are the long part.
bool CoverSolver::reduce(Node& node) {
    Word* rows = node.rows.data();
    Word* columns = node.columns.data();
    std::vector<Word> scratch(static_cast<std::size_t>(std::max(rowWords_, columnWords_)));
    for (bool changed = true; changed;) {
        changed = false;
        // Rows with one column left.
        for (int w = 0; w < rowWords_; ++w) {
            for (Word x = rows[w]; x != 0; x &= x - 1) {
                const int r = w * 64 + std::countr_zero(x);
                if (!testBit(rows, r)) continue;
                const Word* rb = rowBits(r);
                int count = 0;
                int last = -1;
                for (int v = 0; v < columnWords_ && count < 2; ++v) {
                    const Word y = rb[v] & columns[v];
                    if (y != 0) {
                        count += std::popcount(y);
                        last = v * 64 + std::countr_zero(y);
                    }
                }
                if (count == 0) return false;
                if (count == 1) {
                    take(node, last);
                    changed = true;
                }
            }
        }
        if (static_cast<int>(node.chosen.size()) > target_) return false;
        if (isEmpty(rows, rowWords_)) return true;

        // Columns without rows, and columns inside another column.
        for (int w = 0; w < columnWords_; ++w) {
            for (Word x = columns[w]; x != 0; x &= x - 1) {
                const int j = w * 64 + std::countr_zero(x);
                const Word* cb = columnBits(j);
                int first = -1;
                for (int v = 0; v < rowWords_; ++v) {
                    scratch[static_cast<std::size_t>(v)] = cb[v] & rows[v];
                    if (first < 0 && scratch[static_cast<std::size_t>(v)] != 0)
                        first = v * 64 + std::countr_zero(scratch[static_cast<std::size_t>(v)]);
                }
                if (first < 0) {
                    clearBit(columns, j);
                    continue;
                }
                for (int k : rowColumns_[static_cast<std::size_t>(first)]) {
                    if (k == j || !testBit(columns, k)) continue;
                    const Word* kb = columnBits(k);
                    if (!subsetWithin(scratch.data(), rows, kb, rowWords_)) continue;
                    // j's rows lie in k's: j goes, unless both are equal and j is the later one
                    // (then k goes when its turn comes).
                    bool equal = subsetWithin(kb, rows, scratch.data(), rowWords_);
                    if (!equal || j < k) {
                        clearBit(columns, j);
                        changed = true;
                        break;
                    }
                }
            }
        }

        // Rows whose columns include all columns of another row.
        unsigned compared = 0;
        for (int w = 0; w < rowWords_; ++w) {
            for (Word x = rows[w]; x != 0; x &= x - 1) {
                const int r1 = w * 64 + std::countr_zero(x);
                if (!testBit(rows, r1)) continue;
                if ((++compared & 255) == 0 && pollStop()) return false;
                const Word* rb = rowBits(r1);
                int first = -1;
                for (int v = 0; v < columnWords_; ++v) {
                    scratch[static_cast<std::size_t>(v)] = rb[v] & columns[v];
                    if (first < 0 && scratch[static_cast<std::size_t>(v)] != 0)
                        first = v * 64 + std::countr_zero(scratch[static_cast<std::size_t>(v)]);
                }
                if (first < 0) return false;
                for (int r2 : columnRows_[static_cast<std::size_t>(first)]) {
                    if (r2 == r1 || !testBit(rows, r2)) continue;
                    if (subsetWithin(scratch.data(), columns, rowBits(r2), columnWords_)) {
                        clearBit(rows, r2);
                        changed = true;
                    }
                }
            }
        }
    }
    return true;
}

}  // namespace qv::mindnf_detail
