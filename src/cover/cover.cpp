// The entry of the exact minimum cover. A column alone on a row is in every
// cover, and so in the one the tie-break picks: those are taken first, and
// the rest of the chart (the rows they leave open, the columns that cover any
// of them, in the same order) is searched without them, part by part
// (parts.cpp). Charts whose columns are all such (a threshold function's, an
// adder's carry: thousands of primes) need no search and no bit tables.
#include "cover/cover.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "cover/solver.h"

namespace qv::cover {

namespace {

CoverResult withoutLoneColumns(int rows, const std::vector<std::vector<int>>& columns, const CoverParams& params) {
    std::vector<int> only(static_cast<std::size_t>(std::max(rows, 0)), -1);  // -1: none yet, -2: several
    for (std::size_t j = 0; j < columns.size(); ++j) {
        for (int r : columns[j]) {
            if (r < 0 || r >= rows) continue;
            int& o = only[static_cast<std::size_t>(r)];
            o = o == -1 || o == static_cast<int>(j) ? static_cast<int>(j) : -2;
        }
    }
    std::vector<char> essential(columns.size(), 0);
    for (int o : only) {
        if (o == -1) {
            CoverResult uncoverable;
            uncoverable.state = CoverState::Uncoverable;
            return uncoverable;
        }
        if (o >= 0) essential[static_cast<std::size_t>(o)] = 1;
    }
    if (std::find(essential.begin(), essential.end(), 1) == essential.end()) {
        return detail::coverParts(rows, columns, params);
    }
    std::vector<char> open(static_cast<std::size_t>(rows), 1);
    std::vector<int> taken;
    for (std::size_t j = 0; j < columns.size(); ++j) {
        if (!essential[j]) continue;
        taken.push_back(static_cast<int>(j));
        for (int r : columns[j]) {
            if (r >= 0 && r < rows) open[static_cast<std::size_t>(r)] = 0;
        }
    }
    std::vector<int> restRow(static_cast<std::size_t>(rows), -1);
    int restRows = 0;
    for (int r = 0; r < rows; ++r) {
        if (open[static_cast<std::size_t>(r)]) restRow[static_cast<std::size_t>(r)] = restRows++;
    }
    std::vector<std::vector<int>> rest;
    std::vector<int> restColumn;  // residual column -> column
    for (std::size_t j = 0; j < columns.size() && restRows > 0; ++j) {
        if (essential[j]) continue;
        std::vector<int> c;
        for (int r : columns[j]) {
            if (r >= 0 && r < rows && restRow[static_cast<std::size_t>(r)] >= 0) {
                c.push_back(restRow[static_cast<std::size_t>(r)]);
            }
        }
        if (c.empty()) continue;
        rest.push_back(std::move(c));
        restColumn.push_back(static_cast<int>(j));
    }
    CoverResult result;
    if (restRows > 0) {
        result = detail::coverParts(restRows, rest, params);
        if (result.state == CoverState::Stopped || result.state == CoverState::OverBudget) {
            // What was found and proved before the stop, with the lone columns.
            if (!result.best.empty()) {
                for (int& j : result.best) j = restColumn[static_cast<std::size_t>(j)];
                result.best.insert(result.best.end(), taken.begin(), taken.end());
                std::sort(result.best.begin(), result.best.end());
            }
            result.lowerBound += static_cast<int>(taken.size());
            return result;
        }
        if (result.state != CoverState::Ok) return result;
        for (int& j : result.chosen) j = restColumn[static_cast<std::size_t>(j)];
    } else if (params.control && params.control->progress) {
        params.control->progress(0.0);
        params.control->progress(1.0);
    }
    result.chosen.insert(result.chosen.end(), taken.begin(), taken.end());
    std::sort(result.chosen.begin(), result.chosen.end());
    result.lowerBound += static_cast<int>(taken.size());
    return result;
}

}  // namespace

CoverResult minimumCover(int rows, const std::vector<std::vector<int>>& columns, const CoverParams& params) {
    CoverResult result = withoutLoneColumns(rows, columns, params);
    if (result.state != CoverState::Ok) {
        // Only a finished search gives the cover; a stopped one keeps what it
        // had found and proved.
        result.chosen.clear();
        if (result.state != CoverState::Stopped && result.state != CoverState::OverBudget) {
            result.lowerBound = 0;
            result.best.clear();
        }
    } else {
        result.best.clear();
    }
    return result;
}

}  // namespace qv::cover
