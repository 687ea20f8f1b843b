// Local search for small covers (local_search.h), by row weighting: every row
// has a weight, at first 1, and a column's score is the weight it would add
// to the covered rows (a column outside the cover: its open rows) or take
// from them (a column in the cover: the rows only it covers, negated). Each
// time the columns cover every row, that cover is the best so far and the
// column whose loss weighs least goes; otherwise one more such column goes
// (never the one just added), a column of a random open row comes in (the
// highest score among those whose neighbourhood changed since they left,
// the longest unmoved on ties), and every open row weighs one more. Scores are
// kept up to date move by move, so a move costs the rows of the two columns
// times the columns of those rows.
#include "cover/local_search.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace qv::cover {

namespace {

// The columns by rows and rows by columns in flat arrays, and the state of
// one search over them.
class RowWeighting {
public:
    RowWeighting(int rows, const std::vector<std::vector<int>>& columns)
        : rows_(rows), columns_(static_cast<int>(columns.size())) {
        colStart_.assign(static_cast<std::size_t>(columns_) + 1, 0);
        std::vector<int> perRow(static_cast<std::size_t>(rows_) + 1, 0);
        for (int j = 0; j < columns_; ++j) {
            for (int r : columns[static_cast<std::size_t>(j)]) {
                if (r < 0 || r >= rows_) continue;
                colRows_.push_back(r);
                ++perRow[static_cast<std::size_t>(r) + 1];
            }
            colStart_[static_cast<std::size_t>(j) + 1] = static_cast<int>(colRows_.size());
        }
        for (int r = 0; r < rows_; ++r) perRow[static_cast<std::size_t>(r) + 1] += perRow[static_cast<std::size_t>(r)];
        rowStart_ = perRow;
        rowCols_.resize(colRows_.size());
        std::vector<int> fill(perRow.begin(), perRow.end() - 1);
        for (int j = 0; j < columns_; ++j) {
            for (int r : rowsOf(j)) rowCols_[static_cast<std::size_t>(fill[static_cast<std::size_t>(r)]++)] = j;
        }
        inCover_.assign(static_cast<std::size_t>(columns_), 0);
        coverPos_.assign(static_cast<std::size_t>(columns_), -1);
        canAdd_.assign(static_cast<std::size_t>(columns_), 1);
        stamp_.assign(static_cast<std::size_t>(columns_), 0);
        score_.assign(static_cast<std::size_t>(columns_), 0);
        count_.assign(static_cast<std::size_t>(rows_), 0);
        weight_.assign(static_cast<std::size_t>(rows_), 1);
        openPos_.assign(static_cast<std::size_t>(rows_), -1);
        for (int r = 0; r < rows_; ++r) openRow(r);
        for (int j = 0; j < columns_; ++j) score_[static_cast<std::size_t>(j)] = static_cast<std::int64_t>(rowsOf(j).size());
    }

    struct Span {
        const int* first;
        const int* last;
        const int* begin() const { return first; }
        const int* end() const { return last; }
        std::size_t size() const { return static_cast<std::size_t>(last - first); }
    };
    Span rowsOf(int j) const {
        return {colRows_.data() + colStart_[static_cast<std::size_t>(j)],
                colRows_.data() + colStart_[static_cast<std::size_t>(j) + 1]};
    }
    Span columnsOf(int r) const {
        return {rowCols_.data() + rowStart_[static_cast<std::size_t>(r)],
                rowCols_.data() + rowStart_[static_cast<std::size_t>(r) + 1]};
    }

    std::vector<int> run(const std::vector<int>& start, const LocalSearchParams& params) {
        for (int j : start) {
            if (j >= 0 && j < columns_ && !inCover_[static_cast<std::size_t>(j)]) add(j, 0);
        }
        if (!open_.empty()) return start;  // not a cover: nothing to improve from
        std::vector<int> best = cover_;
        std::mt19937 random(params.seed);
        int tabu = -1;
        for (long long step = 1;; ++step) {
            // Whenever every row is covered, the cover is the best so far and
            // its cheapest column goes: first the redundant ones (they lose nothing).
            while (open_.empty()) {
                if (cover_.size() < best.size()) best = cover_;
                if (cover_.size() <= 1) break;
                drop(pickToDrop(-1), step);
            }
            if (open_.empty()) break;  // a single column covers all: nothing smaller
            if (step > params.maxSteps) break;
            if ((step & 255) == 0 && params.control && params.control->stopRequested()) break;
            drop(pickToDrop(tabu), step);
            const int row = open_[static_cast<std::size_t>(random() % open_.size())];
            const int j = pickToAdd(row);
            add(j, step);
            tabu = j;
            for (int r : open_) {
                ++weight_[static_cast<std::size_t>(r)];
                for (int k : columnsOf(r)) ++score_[static_cast<std::size_t>(k)];
            }
        }
        std::sort(best.begin(), best.end());
        return best;
    }

private:
    void openRow(int r) {
        openPos_[static_cast<std::size_t>(r)] = static_cast<int>(open_.size());
        open_.push_back(r);
    }
    void closeRow(int r) {
        const int at = openPos_[static_cast<std::size_t>(r)];
        const int last = open_.back();
        open_[static_cast<std::size_t>(at)] = last;
        openPos_[static_cast<std::size_t>(last)] = at;
        open_.pop_back();
        openPos_[static_cast<std::size_t>(r)] = -1;
    }
    // The one column of the cover on a row covered once.
    int soleCover(int r) const {
        for (int k : columnsOf(r)) {
            if (inCover_[static_cast<std::size_t>(k)]) return k;
        }
        return -1;
    }

    // The columns of the cover ranked for dropping, best first: only a move
    // changes their scores (an open row lies in no column of the cover).
    using Rank = std::tuple<std::int64_t, long long, int>;
    Rank rank(int j) const { return {-score_[static_cast<std::size_t>(j)], stamp_[static_cast<std::size_t>(j)], j}; }
    void rescore(int k, std::int64_t change) {
        ranked_.erase(rank(k));
        score_[static_cast<std::size_t>(k)] += change;
        ranked_.insert(rank(k));
    }

    void add(int j, long long step) {
        for (int r : rowsOf(j)) {
            const std::int64_t w = weight_[static_cast<std::size_t>(r)];
            int& count = count_[static_cast<std::size_t>(r)];
            if (count == 0) {
                closeRow(r);
                for (int k : columnsOf(r)) {
                    score_[static_cast<std::size_t>(k)] -= k != j ? w : 0;
                    canAdd_[static_cast<std::size_t>(k)] = 1;
                }
            } else {
                if (count == 1) rescore(soleCover(r), w);
                for (int k : columnsOf(r)) canAdd_[static_cast<std::size_t>(k)] = 1;
            }
            ++count;
        }
        score_[static_cast<std::size_t>(j)] = -score_[static_cast<std::size_t>(j)];
        stamp_[static_cast<std::size_t>(j)] = step;
        ranked_.insert(rank(j));
        inCover_[static_cast<std::size_t>(j)] = 1;
        coverPos_[static_cast<std::size_t>(j)] = static_cast<int>(cover_.size());
        cover_.push_back(j);
    }

    void drop(int j, long long step) {
        ranked_.erase(rank(j));
        inCover_[static_cast<std::size_t>(j)] = 0;
        const int at = coverPos_[static_cast<std::size_t>(j)];
        const int last = cover_.back();
        cover_[static_cast<std::size_t>(at)] = last;
        coverPos_[static_cast<std::size_t>(last)] = at;
        cover_.pop_back();
        coverPos_[static_cast<std::size_t>(j)] = -1;
        for (int r : rowsOf(j)) {
            const std::int64_t w = weight_[static_cast<std::size_t>(r)];
            int& count = count_[static_cast<std::size_t>(r)];
            --count;
            if (count == 0) {
                openRow(r);
                for (int k : columnsOf(r)) {
                    score_[static_cast<std::size_t>(k)] += k != j ? w : 0;
                    canAdd_[static_cast<std::size_t>(k)] = 1;
                }
            } else {
                if (count == 1) rescore(soleCover(r), -w);
                for (int k : columnsOf(r)) canAdd_[static_cast<std::size_t>(k)] = 1;
            }
        }
        score_[static_cast<std::size_t>(j)] = -score_[static_cast<std::size_t>(j)];
        canAdd_[static_cast<std::size_t>(j)] = 0;
        stamp_[static_cast<std::size_t>(j)] = step;
    }

    // Whether column a is a better move than b: higher score, then older.
    bool better(int a, int b) const {
        const auto sa = score_[static_cast<std::size_t>(a)];
        const auto sb = score_[static_cast<std::size_t>(b)];
        if (sa != sb) return sa > sb;
        return stamp_[static_cast<std::size_t>(a)] < stamp_[static_cast<std::size_t>(b)];
    }

    int pickToDrop(int tabu) const {
        auto it = ranked_.begin();
        if (std::get<2>(*it) == tabu && ranked_.size() > 1) ++it;
        return std::get<2>(*it);
    }

    int pickToAdd(int row) const {
        int chosen = -1;
        int fallback = -1;
        for (int j : columnsOf(row)) {
            if (fallback < 0 || better(j, fallback)) fallback = j;
            if (!canAdd_[static_cast<std::size_t>(j)]) continue;
            if (chosen < 0 || better(j, chosen)) chosen = j;
        }
        return chosen >= 0 ? chosen : fallback;
    }

    int rows_;
    int columns_;
    std::vector<int> colStart_, colRows_, rowStart_, rowCols_;
    std::vector<char> inCover_, canAdd_;
    std::vector<int> coverPos_, count_, openPos_, cover_, open_;
    std::vector<long long> stamp_;
    std::vector<std::int64_t> score_, weight_;
    std::set<Rank> ranked_;
};

}  // namespace

std::vector<int> improveCover(int rows, const std::vector<std::vector<int>>& columns, const std::vector<int>& start,
                              const LocalSearchParams& params) {
    if (rows <= 0) return {};
    RowWeighting search(rows, columns);
    return search.run(start, params);
}

}  // namespace qv::cover
