// post( of a system of functions and the witness lines of post(. The command
// computes every flag, verdict and witness; the outputs only lay them out.
// Nothing is written unless every operand was evaluated without error.
#include "commands/post_system.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "analyses/completeness.h"
#include "analyses/post.h"
#include "analyses/witnesses.h"
#include "commands/checks.h"
#include "commands/operand.h"
#include "engine/scan.h"
#include "output/output.h"
#include "output/post_text.h"

namespace qv {

namespace {

// A value above 1 stands for a don't-care row. An empty value list passes, since none_of finds
// nothing to object to.
bool fullyDefined(const Tfuncvector& vector) {
    return std::none_of(vector.values.begin(), vector.values.end(), [](std::uint8_t v) { return v > 1; });
}

// "f(0,1)": the operand applied to the arguments of `row`, in alphabet order.
std::string applied(const std::string& operand, std::uint32_t row, int inputCount) {
    std::string s = operand + "(";
    // The arguments must come in the same order as the inputs of the alphabet, or the printed
    // point would name a different row than the one tested.
    const std::vector<std::uint8_t> args = rowArguments(row, inputCount);
    for (std::size_t i = 0; i < args.size(); ++i) s += (i ? "," : "") + std::string(1, args[i] ? '1' : '0');
    return s + ")";
}

// The names of the inputs that take a row bit, in alphabet order.
std::vector<std::string> inputNames(const Talphabet& alphabet) {
    std::vector<std::string> names;
    // Order matters here: monomial() matches a name to a row bit purely by its position in this
    // list, so an entry that takes no row bit must not get in.
    for (int i = 2; i <= alphabet.top(); ++i)
        if (alphabet.takesRowBit(i)) names.push_back(alphabet.names[static_cast<std::size_t>(i)]);
    return names;
}

// "a&b": the inputs of a monomial's row number, input j being bit n-1-j.
std::string monomial(std::uint32_t row, const std::vector<std::string>& names) {
    std::string s;
    const int n = static_cast<int>(names.size());
    for (int j = 0; j < n; ++j) {
        // The first name owns the highest bit. With names a, b, c and row 5 (binary 101), j=0
        // tests bit 2 and j=2 tests bit 0, both set, while j=1 finds bit 1 clear, giving "a&c".
        // Row 0 gives an empty string.
        if (((row >> (n - 1 - j)) & 1u) == 0) continue;
        if (!s.empty()) s += '&';
        s += names[static_cast<std::size_t>(j)];
    }
    return s;
}

}  // namespace

// The branch order decides which error is reported. A failed operand without a vector is rewrapped
// as a post( error, and its old cause is read into the new text before setWrongType runs. A vector
// that arrives with an error already set matches no branch, so that error is kept. `out` is
// assigned only on success.
bool evaluatePostOperand(Session& session, const std::string& text, Tfuncvector& out) {
    Ttempvar value;
    evaluateOperand(session, text, value);
    if (value.kind != KindVector && session.failed())
        // The operand's own failure says why there is no vector.
        setWrongType(session, Keyword::Post, "post( got no vector from " + quoted(text) + ": " + session.command.cause);
    else if (value.kind != KindVector)
        setWrongType(session, Keyword::Post, "post( needs vectors, and " + quoted(text) + " is a formula: write vec(" +
                                                 (text.size() > 40 ? std::string("...") : text) + ",(inputs))");
    else if (!session.failed() && !fullyDefined(value.vector))
        setWrongType(session, Keyword::Post,
                     "post( needs fully defined vectors, and " + quoted(text) + " has don't-care rows (\"-\")");
    if (session.failed()) return false;
    out = std::move(value.vector);
    return true;
}

std::vector<std::string> splitPostOperands(std::string_view text) {
    std::vector<std::string> operands;
    std::size_t from = 0;
    for (std::size_t comma = topLevelComma(text, from); comma != std::string_view::npos;
         comma = topLevelComma(text, from)) {
        operands.emplace_back(text.substr(from, comma - from));
        // Positions stay relative to the whole text. For "V1,V2" the comma is at 2, so the first
        // piece is substr(0, 2) and the search resumes at 3. A trailing comma leaves `from` at the
        // end of the text, which yields an empty last operand.
        from = comma + 1;
    }
    operands.emplace_back(text.substr(from));
    return operands;
}

std::vector<std::string> postWitnessLines(const std::string& operand, const Tfuncvector& vector) {
    std::vector<std::string> lines;
    const std::optional<ClassWitnesses> w = classWitnesses(vector);
    if (!w) return lines;
    const int n = w->inputCount;
    // The value can be a fixed "=1" because leaving T0 means being 1 on the all-zero row; likewise
    // a function outside T1 is 0 on the all-one row.
    if (w->notT0) lines.push_back(notInClassLine("T0", applied(operand, *w->notT0, n) + "=1"));
    if (w->notT1) lines.push_back(notInClassLine("T1", applied(operand, *w->notT1, n) + "=0"));
    if (w->notL) lines.push_back(notInClassLine("L", monomial(*w->notL, inputNames(vector.alphabet))));
    // A self-dual function takes opposite values on complementary rows, so one shared value,
    // printed once at the end, refutes it.
    if (w->notS) {
        const std::string value = w->notS->value ? "1" : "0";
        lines.push_back(notInClassLine(
            "S", applied(operand, w->notS->row, n) + "=" + applied(operand, w->notS->complement, n) + "=" + value));
    }
    if (w->notM) {
        lines.push_back(notInClassLine(
            "M", applied(operand, w->notM->lower, n) + "=1 > " + applied(operand, w->notM->upper, n) + "=0"));
    }
    return lines;
}

void showPostSystem(Session& session, const std::vector<std::string>& operands) {
    std::vector<PostFlags> flags;
    std::vector<std::string> steps;
    flags.reserve(operands.size());
    for (const std::string& operand : operands) {
        Tfuncvector vector;
        // Returning here is safe for the output because flags and step lines are only collected in
        // this loop; the error is already in the session.
        if (!evaluatePostOperand(session, operand, vector)) return;
        flags.push_back(postClasses(vector));
        if (session.options.showSteps) {
            for (std::string& line : postWitnessLines(operand, vector)) steps.push_back(std::move(line));
        }
    }
    // Checked after the loop, so operand errors are recorded even when no output is attached.
    if (!session.out) return;
    std::vector<std::vector<std::string>> table{{"", "T0", "T1", "L", "S", "M"}};
    const auto mark = [](bool member) { return std::string(member ? "+" : "-"); };
    for (std::size_t i = 0; i < operands.size(); ++i) {
        // flags[i] belongs to operands[i]: the loop above adds exactly one entry per operand or
        // leaves the function.
        const PostFlags& f = flags[i];
        table.push_back({operands[i], mark(f.t0), mark(f.t1), mark(f.l), mark(f.s), mark(f.m)});
    }
    const SystemCompleteness verdict = systemCompleteness(flags);
    session.out->textTable(table, TextRole::Result);
    session.out->textLine(systemVerdictLine(operands, verdict.holdsAll, verdict.basis), TextRole::Result);
    for (const std::string& line : steps) session.out->textLine(line, TextRole::Step);
}

}  // namespace qv
