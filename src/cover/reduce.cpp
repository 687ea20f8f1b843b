// The reductions of a search node. Each keeps the answer to "is there a cover
// within the target under the decisions so far": a row with one column left
// takes it; a column whose remaining rows lie inside another's goes; a row
// whose columns include all columns of another row goes.

#include "cover/solver.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <vector>

namespace qv::cover::detail {

void CoverSolver::take(Node& node, int j) const {
    node.chosen.push_back(j);
    const Word* cb = columnBits(j);
    for (int w = 0; w < problem_.rowWords; ++w) {
        node.rows[static_cast<std::size_t>(w)] &= ~cb[w];
        node.open[static_cast<std::size_t>(w)] &= ~cb[w];
    }
    clearBit(node.columns.data(), j);
}

// Applies the reductions until none applies; without `dominance` only the
// first (afterwards every row has a column). False when the node holds no
// cover within the target, or when the control asked to stop (every caller
// checks search_.stopped before it trusts the answer). The row comparisons poll the
// control now and then: on 65,536 rows they are the long part.
bool CoverSolver::reduce(Node& node, bool dominance) {
    Word* rows = node.rows.data();
    Word* columns = node.columns.data();
    std::vector<Word> scratch(static_cast<std::size_t>(std::max(problem_.rowWords, problem_.columnWords)));
    std::vector<int> rowsLeft(static_cast<std::size_t>(problem_.columnCount), 0);  // of each allowed column
    for (bool changed = true; changed;) {
        changed = false;
        // Rows with one column left.
        for (int w = 0; w < problem_.rowWords; ++w) {
            for (Word x = rows[w]; x != 0; x &= x - 1) {
                const int r = w * 64 + std::countr_zero(x);
                if (!testBit(rows, r)) continue;
                const Word* rb = rowBits(r);
                int count = 0;
                int last = -1;
                for (int v = 0; v < problem_.columnWords && count < 2; ++v) {
                    const Word y = rb[v] & columns[v];
                    if (y != 0) {
                        count += countBits(y);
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
        if (static_cast<int>(node.chosen.size()) > search_.target) return false;
        if (isEmpty(rows, problem_.rowWords)) return true;
        if (!dominance) continue;  // until no row has one column left

        // Columns without rows, and columns inside another column. A column
        // that holds j's rows is among the columns of j's row with the fewest
        // columns, and has at least as many rows left as j.
        forEachBit(columns, problem_.columnWords, [&](int j) {
            const Word* cb = columnBits(j);
            int count = 0;
            for (int v = 0; v < problem_.rowWords; ++v) count += countBits(cb[v] & rows[v]);
            rowsLeft[static_cast<std::size_t>(j)] = count;
        });
        for (int w = 0; w < problem_.columnWords; ++w) {
            for (Word x = columns[w]; x != 0; x &= x - 1) {
                const int j = w * 64 + std::countr_zero(x);
                const Word* cb = columnBits(j);
                const int count = rowsLeft[static_cast<std::size_t>(j)];
                if (count == 0) {
                    clearBit(columns, j);
                    continue;
                }
                int pivot = -1;
                for (int r : problem_.columnRows[static_cast<std::size_t>(j)]) {
                    if (!testBit(rows, r)) continue;
                    if (pivot < 0 || problem_.rowColumns[static_cast<std::size_t>(r)].size() <
                                         problem_.rowColumns[static_cast<std::size_t>(pivot)].size()) {
                        pivot = r;
                    }
                }
                for (int v = 0; v < problem_.rowWords; ++v) scratch[static_cast<std::size_t>(v)] = cb[v] & rows[v];
                for (int k : problem_.rowColumns[static_cast<std::size_t>(pivot)]) {
                    if (k == j || rowsLeft[static_cast<std::size_t>(k)] < count || !testBit(columns, k)) continue;
                    const Word* kb = columnBits(k);
                    if (!subsetWithin(scratch.data(), rows, kb, problem_.rowWords)) continue;
                    // j's rows lie in k's: j goes, unless both are equal and j is the later one
                    // (then k goes when its turn comes).
                    if (rowsLeft[static_cast<std::size_t>(k)] > count || j < k) {
                        clearBit(columns, j);
                        changed = true;
                        break;
                    }
                }
            }
        }

        // Rows whose columns include all columns of another row.
        unsigned compared = 0;
        for (int w = 0; w < problem_.rowWords; ++w) {
            for (Word x = rows[w]; x != 0; x &= x - 1) {
                const int r1 = w * 64 + std::countr_zero(x);
                if (!testBit(rows, r1)) continue;
                if ((++compared & 255) == 0 && pollStop()) return false;
                const Word* rb = rowBits(r1);
                int first = -1;
                for (int v = 0; v < problem_.columnWords; ++v) {
                    scratch[static_cast<std::size_t>(v)] = rb[v] & columns[v];
                    if (first < 0 && scratch[static_cast<std::size_t>(v)] != 0)
                        first = v * 64 + std::countr_zero(scratch[static_cast<std::size_t>(v)]);
                }
                if (first < 0) return false;
                for (int r2 : problem_.columnRows[static_cast<std::size_t>(first)]) {
                    if (r2 == r1 || !testBit(rows, r2)) continue;
                    if (subsetWithin(scratch.data(), columns, rowBits(r2), problem_.columnWords)) {
                        clearBit(rows, r2);
                        changed = true;
                    }
                }
            }
        }
    }
    return true;
}

}  // namespace qv::cover::detail
