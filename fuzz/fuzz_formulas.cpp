// libFuzzer target: formula text against its tree. The input is one formula;
// when it builds over its scanned alphabet, three things must hold or the
// target aborts:
//  - the truth vector (computed 64 rows at a time) equals evaluateTree row by
//    row and a plain evaluation written here, walking the node array backwards;
//  - the tree's text builds again over the same alphabet, gives the same text
//    (text -> tree -> text is a fixed point) and the same truth vector;
//  - stripping enclosing parentheses never changes the function.
// Inputs with more than kMaxInputs inputs or longer than kMaxText are skipped
// to keep each run short; the bounds of the engine itself are not at stake here.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "workspace/types.h"

namespace {

constexpr int kMaxInputs = 8;
constexpr std::size_t kMaxText = 2048;

[[noreturn]] void fail(const char* what, std::string_view text, const std::string& detail) {
    std::fprintf(stderr, "fuzz_formulas: %s for \"%.*s\": %s\n", what, static_cast<int>(text.size()), text.data(),
                 detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// The assignment of one row: the j-th input that takes a row bit reads bit
// inputs-1-j of the row, an entry named "1" reads 1 and every other constant 0.
std::vector<std::uint8_t> assignmentOf(const qv::Talphabet& alphabet, int inputs, std::size_t row) {
    std::vector<std::uint8_t> a(alphabet.names.size(), 0);
    a[1] = 1;
    for (int k = 2, j = 0; k <= alphabet.top(); ++k) {
        const auto at = static_cast<std::size_t>(k);
        if (alphabet.takesRowBit(k)) a[at] = static_cast<std::uint8_t>((row >> (inputs - 1 - j++)) & 1u);
        else a[at] = alphabet.names[at] == "1" ? 1 : 0;
    }
    return a;
}

// Children have larger indexes than their parents: going backwards, each node
// finds its children already valued.
bool plainValue(const qv::Tfunction& f, const std::vector<std::uint8_t>& a) {
    const auto& nodes = f.tree->nodes;
    std::vector<std::uint8_t> v(nodes.size(), 0);
    for (std::size_t i = nodes.size(); i-- > 0;) {
        const qv::Tnode& n = nodes[i];
        const auto L = [&] { return v[static_cast<std::size_t>(n.left)] != 0; };
        const auto R = [&] { return v[static_cast<std::size_t>(n.right)] != 0; };
        bool x = false;
        switch (n.op) {
            case qv::OpLeaf: x = a[static_cast<std::size_t>(n.index)] != 0; break;
            case qv::OpNot: x = !R(); break;
            case qv::OpAnd: x = L() && R(); break;
            case qv::OpXor: x = L() != R(); break;
            case qv::OpOr: x = L() || R(); break;
            case qv::OpImp: x = !L() || R(); break;
            case qv::OpEq: x = L() == R(); break;
            default: fail("unknown operator", "", std::to_string(n.op));
        }
        v[i] = x ? 1 : 0;
    }
    return v[0] != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxText) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const qv::Talphabet alphabet = qv::scanAlphabet(text);
    if (qv::realInputCount(alphabet) > kMaxInputs) return 0;
    qv::Tfunction f;
    if (qv::buildFunction(text, alphabet, f) != qv::BuildStatus::Ok) return 0;
    if (f.empty()) return 0;

    qv::Tfuncvector vector;
    if (!qv::truthVector(f, vector)) fail("no truth vector", text, "");
    const int inputs = qv::realInputCount(alphabet);
    if (vector.values.size() != (std::size_t{1} << inputs)) fail("vector size", text, std::to_string(vector.values.size()));
    for (std::size_t row = 0; row < vector.values.size(); ++row) {
        const auto a = assignmentOf(alphabet, inputs, row);
        const bool byTree = qv::evaluateTree(f, a);
        const bool plain = plainValue(f, a);
        if (byTree != plain || (vector.values[row] != 0) != plain)
            fail("row values differ", text, "row " + std::to_string(row));
    }

    const std::string once = qv::formulaText(f);
    qv::Tfunction g;
    if (qv::buildFunction(once, alphabet, g) != qv::BuildStatus::Ok) fail("tree text does not build", text, once);
    const std::string twice = qv::formulaText(g);
    if (twice != once) fail("tree text is not a fixed point", text, once + " -> " + twice);
    qv::Tfuncvector again;
    if (!qv::truthVector(g, again) || again.values != vector.values) fail("tree text changes the function", text, once);

    const std::string stripped = qv::stripParens(text);
    qv::Tfunction h;
    if (qv::buildFunction(stripped, alphabet, h) == qv::BuildStatus::Ok && !h.empty()) {
        qv::Tfuncvector third;
        if (!qv::truthVector(h, third) || third.values != vector.values)
            fail("stripping parentheses changes the function", text, stripped);
    }
    return 0;
}
