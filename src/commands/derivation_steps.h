// The derivation steps that the option "show steps" adds after a command's
// own output: how a minimal form and a Zhegalkin polynomial were found. The
// lines are worded from the record the analysis kept while it computed the
// value (gluing stages, prime list, prime chart, choice; the triangle), never
// from a second computation. A keyword call evaluated inside an operand records
// its steps as fragments (text lines and tables) in the session's command
// record; the executor writes them once the command has shown its result, one
// block per call in the order the calls were evaluated.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analyses/min_forms.h"
#include "analyses/witnesses.h"
#include "output/output.h"
#include "workspace/session.h"

namespace qv {

// Stages, prime lists and charts with more rows (or a chart with more prime
// columns) than this are given as counts.
inline constexpr std::size_t kMaxStepRows = 64;

// Appends the steps of one minimal-form search over the inputs `names`
// (alphabet order), closed by the keyword's word (such as "mindnf").
void recordMinFormSteps(std::vector<StepFragment>& out, const MinFormSteps& steps,
                        const std::vector<std::string>& names, std::string_view word, MinFormKind kind);

// Appends the triangle of differences (up to kMaxTriangleInputs inputs) or
// the coefficients, closed by the keyword's word; a vector without a value in
// every row has no steps, and one fragment says so.
void recordZhegalkinSteps(std::vector<StepFragment>& out, const ZhegalkinSteps* steps,
                          const std::vector<std::string>& names, std::string_view word);

// The value of a minimal-form call: the form's text, or "" with the error set.
// With the option on, its steps are recorded for the command's output.
std::string minFormValue(Session& session, const Tfuncvector& vector, std::string_view word, MinFormKind kind);

// The value of a polynomial call, its steps recorded with the option on.
std::string polyValue(Session& session, const Tfuncvector& vector, std::string_view word);

// Writes step fragments to the output as step lines and tables.
void writeSteps(Output& out, const std::vector<StepFragment>& steps);

}  // namespace qv
