// The words of the derivation steps. Every fragment reads only the record the
// analysis returned with its value; nothing here searches, glues or
// transforms again, so the steps shown are the steps that gave the value.
//
// Text forms. Implicants are written as formula terms, as the value itself
// is. Every fragment begins with a table, the page's block, so it stands on
// lines of its own under the result; the closing line names the keyword.
//   | glued | stage 1 |    one table per gluing stage, "*" where glued
//   | prime | implicant |  rows "P1", "a&!b"
//   | a b | P1* | P2 |     the prime chart: one row per row to cover, its bits,
//                          then "+" where the prime covers it, "." elsewhere;
//                          "*" marks an essential prime
//   mindnf: essential P1; chosen P1, P3; K = 2
//   | monomial | triangle | then "poly: each line is the xor ..."
// A stage, prime list or chart over kMaxStepRows rows, and the coefficients
// beyond the triangle, are one-row tables such as | stage 3 | 672 implicants, 560 glued |.
#include "commands/derivation_steps.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "analyses/poly.h"
#include "analyses/vector_rows.h"
#include "commands/min_form_error.h"

namespace qv {

namespace {

using Fragments = std::vector<StepFragment>;

std::string primeName(int index) { return "P" + std::to_string(index + 1); }

std::string count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The inputs of a vector in alphabet order, as the analyses number them.
std::vector<std::string> inputNames(const Tfuncvector& vector) {
    std::vector<std::string> names;
    for (int index : readRows(vector).inputs)
        names.push_back(vector.alphabet.names[static_cast<std::size_t>(index)]);
    return names;
}

// The bits of a row in alphabet order, first input first, e.g. "011".
std::string rowBits(std::uint64_t row, std::size_t inputs) {
    std::string bits(inputs, '0');
    for (std::size_t j = 0; j < inputs; ++j) {
        const std::size_t shift = inputs - 1 - j;
        if (shift < 64 && ((row >> shift) & 1u)) bits[j] = '1';
    }
    return bits;
}

// The header cell over rows written by rowBits: the input names, blank-separated.
std::string inputsHeader(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text.empty() ? "row" : text;
}

// A fragment given as counts: a one-row table, so that on the page it stands
// on a line of its own like every other fragment.
void countTable(Fragments& out, const std::string& what, const std::string& counts) {
    out.push_back(StepFragment::table({{what, counts}}));
}

void showStages(Fragments& out, const MinFormSteps& steps, const std::vector<std::string>& names) {
    if (steps.stages.empty()) {
        countTable(out, "stage 1", "no rows to glue");
        return;
    }
    for (std::size_t k = 0; k < steps.stages.size(); ++k) {
        const GluingStage& stage = steps.stages[k];
        const std::string title = "stage " + std::to_string(k + 1);
        if (stage.implicants.size() > kMaxStepRows) {
            std::size_t glued = 0;
            for (char g : stage.glued) glued += g ? 1 : 0;
            countTable(out, title, count(stage.implicants.size(), "implicant", "implicants") + ", " +
                                       std::to_string(glued) + " glued");
            continue;
        }
        std::vector<std::vector<std::string>> rows{{"glued", title}};
        for (std::size_t i = 0; i < stage.implicants.size(); ++i) {
            const bool glued = i < stage.glued.size() && stage.glued[i];
            rows.push_back({glued ? "*" : "", termText(stage.implicants[i], names)});
        }
        out.push_back(StepFragment::table(std::move(rows)));
    }
}

void showPrimes(Fragments& out, const MinFormSteps& steps, const std::vector<std::string>& names) {
    if (steps.primes.empty()) {
        countTable(out, "prime implicants", "none");
    } else if (steps.primes.size() > kMaxStepRows) {
        countTable(out, "prime implicants", std::to_string(steps.primes.size()));
    } else {
        std::vector<std::vector<std::string>> rows{{"prime", "implicant"}};
        for (std::size_t j = 0; j < steps.primes.size(); ++j)
            rows.push_back({primeName(static_cast<int>(j)), termText(steps.primes[j], names)});
        out.push_back(StepFragment::table(std::move(rows)));
    }
}

void showChart(Fragments& out, const MinFormSteps& steps, const std::vector<std::string>& names) {
    if (steps.chartRows.empty()) {
        countTable(out, "prime chart", "no rows to cover");
        return;
    }
    if (steps.chartRows.size() > kMaxStepRows || steps.primes.size() > kMaxStepRows) {
        countTable(out, "prime chart", count(steps.chartRows.size(), "row", "rows") + " by " +
                                           count(steps.primes.size(), "prime", "primes"));
        return;
    }
    std::vector<char> essential(steps.primes.size(), 0);
    for (int j : steps.essential) essential[static_cast<std::size_t>(j)] = 1;
    std::vector<std::vector<std::string>> rows{{inputsHeader(names)}};
    for (std::size_t j = 0; j < steps.primes.size(); ++j)
        rows.front().push_back(primeName(static_cast<int>(j)) + (essential[j] ? "*" : ""));
    for (std::size_t t = 0; t < steps.chartRows.size(); ++t) {
        std::vector<std::string> row{rowBits(steps.chartRows[t], names.size())};
        row.resize(steps.primes.size() + 1, ".");
        if (t < steps.chart.size())
            for (int j : steps.chart[t]) row[static_cast<std::size_t>(j) + 1] = "+";
        rows.push_back(std::move(row));
    }
    out.push_back(StepFragment::table(std::move(rows)));
}

std::string primeList(const std::vector<int>& primes) {
    if (primes.empty()) return "none";
    std::string text;
    for (std::size_t i = 0; i < primes.size(); ++i) text += (i ? ", " : "") + primeName(primes[i]);
    return text;
}

// The closing line names the keyword, so that the steps of several calls in
// one command can be told apart.
void showChoice(Fragments& out, const MinFormSteps& steps, std::string_view word, MinFormKind kind) {
    std::string text = std::string(word) + ": ";
    if (kind == MinFormKind::Conjunctive) text += "the stages glue the rows where the function is 0; ";
    text += "essential " + primeList(steps.essential) + "; chosen " +
                       primeList(steps.chosen);
    if (kind == MinFormKind::Conjunctive && !steps.chosen.empty())
        text += ", each written as the clause of its negation";
    out.push_back(StepFragment::line(text + "; K = " + std::to_string(steps.minimumTerms)));
}

// "1" for row 0, else the inputs set in the row joined by "&".
std::string monomialText(std::size_t row, const std::vector<std::string>& names) {
    std::string text;
    const std::size_t n = names.size();
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t shift = n - 1 - j;
        if (shift < 64 && ((row >> shift) & 1u)) text += (text.empty() ? "" : "&") + names[j];
    }
    return text.empty() ? "1" : text;
}

std::string digitText(const std::vector<std::uint8_t>& digits, bool grouped) {
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (grouped && i > 0 && i % 4 == 0) text += ' ';
        text += digits[i] ? '1' : '0';
    }
    return text;
}

}  // namespace

void recordMinFormSteps(Fragments& out, const MinFormSteps& steps, const std::vector<std::string>& names,
                        std::string_view word, MinFormKind kind) {
    showStages(out, steps, names);
    showPrimes(out, steps, names);
    showChart(out, steps, names);
    showChoice(out, steps, word, kind);
}

void recordZhegalkinSteps(Fragments& out, const ZhegalkinSteps* steps, const std::vector<std::string>& names,
                          std::string_view word) {
    const std::string w(word);
    if (!steps) {
        countTable(out, w, "no triangle, the vector does not give every row");
        return;
    }
    if (steps->triangle.empty()) {
        countTable(out, "coefficients in row order", digitText(steps->coefficients, true));
        out.push_back(StepFragment::line(w + ": row k holds the coefficient of the monomial of the inputs set in k"));
        return;
    }
    std::vector<std::vector<std::string>> rows{{"monomial", "triangle"}};
    for (std::size_t t = 0; t < steps->triangle.size(); ++t)
        rows.push_back({monomialText(t, names), digitText(steps->triangle[t], false)});
    out.push_back(StepFragment::table(std::move(rows)));
    out.push_back(StepFragment::line(w + ": each line is the xor of neighbours in the line above, its first digit "
                                         "the coefficient of its monomial"));
}

std::string minFormValue(Session& session, const Tfuncvector& vector, std::string_view word, MinFormKind kind) {
    const bool record = session.options.showSteps;
    const MinFormParams params{session.options.allowLongTasks, session.longTasks, record};
    MinFormResult result = kind == MinFormKind::Disjunctive ? minDnf(vector, params) : minCnf(vector, params);
    std::string text = minFormText(result, session);
    if (record && !session.failed() && result.steps)
        recordMinFormSteps(session.command.steps, *result.steps, inputNames(vector), word, kind);
    return text;
}

std::string polyValue(Session& session, const Tfuncvector& vector, std::string_view word) {
    PolyResult result = zhegalkinPolynomial(vector, session.options.showSteps);
    if (session.options.showSteps) {
        recordZhegalkinSteps(session.command.steps, result.steps ? &*result.steps : nullptr, inputNames(vector), word);
    }
    return result.text;
}

void writeSteps(Output& out, const std::vector<StepFragment>& steps) {
    for (const StepFragment& fragment : steps) {
        if (fragment.kind == StepFragment::Kind::Table) out.textTable(fragment.cells, TextRole::Step);
        else out.textLine(fragment.text, TextRole::Step);
    }
}

}  // namespace qv
