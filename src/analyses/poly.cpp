// The Zhegalkin polynomial as text: the monomials whose coefficient is 1, in
// ascending order of their rows, each naming its inputs in alphabet order and
// joined by '&'; "0" when no coefficient is 1.
//
// At 16 inputs the text holds up to 65,536 monomials, so it is written in two
// passes: the first sums the bytes, the second fills a buffer of exactly that
// size, walking only the set bits of each row number. The coefficients are
// computed once, by the steps where they are recorded.
#include "analyses/poly.h"

#include <bit>
#include <cstring>

#include "analyses/vector_rows.h"

namespace qv {

namespace {

// The text of the monomials whose coefficient is 1 among the readable rows
// (`coef` has at least r.rows entries).
std::string polynomialText(const Tfuncvector& vector, const VectorRows& r, const std::vector<std::uint8_t>& coef) {
    const int n = r.inputCount();

    // The name of the input whose bit in a row number is `bit` (0 = lowest).
    // Rows that can be read have bits only below min(n, 31).
    const int bits = n < 31 ? n : 31;
    std::vector<const std::string*> nameOfBit(static_cast<std::size_t>(bits));
    for (int bit = 0; bit < bits; ++bit)
        nameOfBit[static_cast<std::size_t>(bit)] =
            &vector.alphabet.names[static_cast<std::size_t>(r.inputs[static_cast<std::size_t>(n - 1 - bit)])];

    std::size_t size = 0;
    for (int k = 0; k < r.rows; ++k) {
        if (!coef[static_cast<std::size_t>(k)]) continue;
        size += size ? 1 : 0;  // '+'
        if (k == 0) {
            size += 1;
            continue;
        }
        for (auto rest = static_cast<std::uint32_t>(k); rest != 0; rest &= rest - 1)
            size += nameOfBit[static_cast<std::size_t>(std::countr_zero(rest))]->size() + 1;
        size -= 1;  // one '&' fewer than names
    }
    if (size == 0) return "0";

    std::string text(size, '\0');
    char* out = text.data();
    bool firstTerm = true;
    for (int k = 0; k < r.rows; ++k) {
        if (!coef[static_cast<std::size_t>(k)]) continue;
        if (!firstTerm) *out++ = '+';
        firstTerm = false;
        if (k == 0) {
            *out++ = '1';
            continue;
        }
        // Highest bit first: the first input of the alphabet is the row's top bit.
        bool firstName = true;
        for (auto rest = static_cast<std::uint32_t>(k); rest != 0;) {
            const int bit = 31 - std::countl_zero(rest);
            rest &= ~(std::uint32_t{1} << bit);
            if (!firstName) *out++ = '&';
            firstName = false;
            const std::string& name = *nameOfBit[static_cast<std::size_t>(bit)];
            std::memcpy(out, name.data(), name.size());
            out += name.size();
        }
    }
    return text;
}

}  // namespace

PolyResult zhegalkinPolynomial(const Tfuncvector& vector, bool recordSteps) {
    const VectorRows r = readRows(vector);
    PolyResult result;
    if (recordSteps) result.steps = zhegalkinSteps(vector);
    if (result.steps) {
        // A fully defined vector: its 2^n coefficients are all the readable rows.
        result.text = polynomialText(vector, r, result.steps->coefficients);
    } else {
        result.text = polynomialText(vector, r, zhegalkinCoefficients(vector, r));
    }
    return result;
}

std::string polyText(const Tfuncvector& vector) { return zhegalkinPolynomial(vector, false).text; }

}  // namespace qv
