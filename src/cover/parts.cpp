// The parts of a chart that no column joins to each other. A smallest cover
// of the whole is a smallest cover of each part, and each decision of the
// tie-break only asks about the part of its column, so the parts are solved
// one by one, each by a solver of its own (a part of one column takes it),
// and their covers joined. Progress runs over the parts in proportion to
// their size.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "cover/solver.h"

namespace qv::cover::detail {

namespace {

// A part of a cover problem: its rows and columns, ascending.
struct Part {
    std::vector<int> rows;
    std::vector<int> columns;
};

// The parts of a problem: two rows are in one part when a chain of columns
// joins them. A column that covers no row is in none; a row that no column
// covers is a part of its own, without columns.
std::vector<Part> independentParts(int rows, const std::vector<std::vector<int>>& columns) {
    std::vector<int> parent(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) parent[static_cast<std::size_t>(r)] = r;
    auto root = [&parent](int r) {
        while (parent[static_cast<std::size_t>(r)] != r) {
            int& up = parent[static_cast<std::size_t>(r)];
            up = parent[static_cast<std::size_t>(up)];
            r = up;
        }
        return r;
    };
    std::vector<int> firstRow(columns.size(), -1);
    for (std::size_t j = 0; j < columns.size(); ++j) {
        for (int r : columns[j]) {
            if (r < 0 || r >= rows) continue;
            if (firstRow[j] < 0) {
                firstRow[j] = r;
                continue;
            }
            const int a = root(firstRow[j]);
            const int b = root(r);
            if (a != b) parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
        }
    }
    std::vector<int> partOf(static_cast<std::size_t>(rows), -1);
    std::vector<Part> parts;
    for (int r = 0; r < rows; ++r) {
        int& part = partOf[static_cast<std::size_t>(root(r))];
        if (part < 0) {
            part = static_cast<int>(parts.size());
            parts.emplace_back();
        }
        parts[static_cast<std::size_t>(part)].rows.push_back(r);
    }
    for (std::size_t j = 0; j < columns.size(); ++j) {
        if (firstRow[j] < 0) continue;
        parts[static_cast<std::size_t>(partOf[static_cast<std::size_t>(root(firstRow[j]))])].columns.push_back(
            static_cast<int>(j));
    }
    return parts;
}

// A cover of one part by the plain greedy rule: the column with the most
// rows still open, the lowest index on ties; as global column indexes.
std::vector<int> greedyPartCover(const Part& part, const std::vector<std::vector<int>>& columns, int rows) {
    std::vector<char> open(static_cast<std::size_t>(rows), 0);
    for (int r : part.rows) open[static_cast<std::size_t>(r)] = 1;
    std::size_t left = part.rows.size();
    std::vector<int> chosen;
    while (left > 0) {
        int pick = -1;
        std::size_t most = 0;
        for (int j : part.columns) {
            std::size_t gain = 0;
            for (int r : columns[static_cast<std::size_t>(j)]) {
                if (r >= 0 && r < rows && open[static_cast<std::size_t>(r)]) ++gain;
            }
            if (gain > most) {
                most = gain;
                pick = j;
            }
        }
        if (pick < 0) break;  // cannot happen: every row of a part has a column
        chosen.push_back(pick);
        for (int r : columns[static_cast<std::size_t>(pick)]) {
            if (r >= 0 && r < rows && open[static_cast<std::size_t>(r)]) {
                open[static_cast<std::size_t>(r)] = 0;
                --left;
            }
        }
    }
    return chosen;
}

// The answer when the search of part `at` stopped: the parts before it are
// solved (their columns in result.chosen, their sizes in result.lowerBound),
// that part's search gives its best cover and bound, and each part after it
// a greedy cover and the bound 1 (it has a row). Without a cover of the
// stopped part there is no cover of the whole to give.
CoverResult stoppedAt(CoverResult& result, const CoverResult& cover, const std::vector<Part>& parts, std::size_t at,
                      const std::vector<std::vector<int>>& columns, int rows) {
    CoverResult stopped;
    stopped.state = cover.state;
    stopped.stats = result.stats;
    stopped.lowerBound = result.lowerBound + cover.lowerBound + static_cast<int>(parts.size() - at - 1);
    if (cover.best.empty()) return stopped;
    stopped.best = std::move(result.chosen);
    for (int c : cover.best) stopped.best.push_back(parts[at].columns[static_cast<std::size_t>(c)]);
    for (std::size_t p = at + 1; p < parts.size(); ++p) {
        const std::vector<int> more = greedyPartCover(parts[p], columns, rows);
        stopped.best.insert(stopped.best.end(), more.begin(), more.end());
    }
    std::sort(stopped.best.begin(), stopped.best.end());
    return stopped;
}

}  // namespace

CoverResult coverParts(int rows, const std::vector<std::vector<int>>& columns, const CoverParams& params) {
    const std::vector<Part> parts = independentParts(rows, columns);
    for (const Part& part : parts) {
        // A problem of one part is searched whole, its columns without rows included.
        const std::size_t width = parts.size() == 1 ? columns.size() : part.columns.size();
        if (part.rows.size() * width > kMaxCoverCells) {
            CoverResult refused;
            refused.state = CoverState::TooLarge;
            return refused;
        }
    }
    if (parts.size() <= 1) {
        CoverSolver solver(rows, columns, params);
        return solver.run();
    }
    CoverResult result;
    double total = 0.0;
    for (const Part& part : parts) {
        if (part.columns.empty()) {
            result.state = CoverState::Uncoverable;
            return result;
        }
        if (part.columns.size() > 1) total += static_cast<double>(part.rows.size() * part.columns.size());
    }
    const LongTaskControl* control = params.control;
    auto report = [control](double fraction) {
        if (control && control->progress) control->progress(fraction);
    };
    report(0.0);
    double done = 0.0;
    std::vector<int> localRow(static_cast<std::size_t>(rows), -1);
    for (const Part& part : parts) {
        if (part.columns.size() == 1) {
            result.chosen.push_back(part.columns.front());
            ++result.lowerBound;
            continue;
        }
        for (std::size_t t = 0; t < part.rows.size(); ++t) {
            localRow[static_cast<std::size_t>(part.rows[t])] = static_cast<int>(t);
        }
        std::vector<std::vector<int>> local(part.columns.size());
        for (std::size_t c = 0; c < part.columns.size(); ++c) {
            for (int r : columns[static_cast<std::size_t>(part.columns[c])]) {
                if (r >= 0 && r < rows) local[c].push_back(localRow[static_cast<std::size_t>(r)]);
            }
        }
        const double weight = static_cast<double>(part.rows.size() * part.columns.size()) / total;
        LongTaskControl partControl;
        CoverParams partParams = params;
        if (control) {
            partControl.cancel = control->cancel;
            partControl.deadline = control->deadline;
            if (control->progress) {
                partControl.progress = [&](double fraction) { control->progress(done + weight * fraction); };
            }
            partParams.control = &partControl;
        }
        // The parts share the budget: each may take what those before it left.
        if (params.workBudget > 0) partParams.workBudget = std::max(1LL, params.workBudget - result.stats.work);
        CoverSolver solver(static_cast<int>(part.rows.size()), local, partParams);
        const CoverResult cover = solver.run();
        result.stats.nodes += cover.stats.nodes;
        result.stats.checksAhead += cover.stats.checksAhead;
        result.stats.subtreesAhead += cover.stats.subtreesAhead;
        result.stats.work += cover.stats.work;
        if (cover.state == CoverState::Stopped || cover.state == CoverState::OverBudget) {
            return stoppedAt(result, cover, parts, static_cast<std::size_t>(&part - parts.data()), columns, rows);
        }
        for (int c : cover.chosen) result.chosen.push_back(part.columns[static_cast<std::size_t>(c)]);
        result.lowerBound += cover.lowerBound;
        done += weight;
    }
    std::sort(result.chosen.begin(), result.chosen.end());
    report(1.0);
    return result;
}

}  // namespace qv::cover::detail
