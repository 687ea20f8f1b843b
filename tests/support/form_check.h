// Checks of a minimal form's terms against its function, read from the cubes
// the form carries rather than from its text, and the prime list the search
// starts from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analyses/min_forms.h"
#include "analyses/primes.h"
#include "workspace/types.h"

namespace qv::testing {

// The form's value on a row: a DNF is 1 where some term holds; a CNF is 0
// where some clause is false, that is where its negation (the cube kept for
// it) holds.
inline bool formValue(const MinFormResult& form, std::uint64_t row) {
    bool anyHolds = false;
    for (const Cube& cube : form.terms) anyHolds = anyHolds || ((row ^ cube.polarity) & cube.present) == 0;
    return form.kind == MinFormKind::Disjunctive ? anyHolds : !anyHolds;
}

// Whether the form agrees with the vector on every row that holds 0 or 1
// (don't-care rows may go either way).
inline bool agreesOnSpecifiedRows(const MinFormResult& form, const Tfuncvector& v) {
    for (std::size_t row = 0; row < v.values.size(); ++row) {
        if (v.values[row] == kDontCare) continue;
        if (formValue(form, row) != (v.values[row] == 1)) return false;
    }
    return true;
}

// The rows the gluing starts from: every row that is not 0 (the true rows and
// the don't-care rows).
inline std::vector<std::uint64_t> gluingRows(const Tfuncvector& v) {
    std::vector<std::uint64_t> rows;
    for (std::size_t k = 0; k < v.values.size(); ++k) {
        if (v.values[k] != 0) rows.push_back(k);
    }
    return rows;
}

// The primes of the vector's function in the gluing's order, as term texts.
inline std::vector<std::string> primeTexts(const Tfuncvector& v) {
    const std::vector<std::string> names(v.alphabet.names.begin() + 2, v.alphabet.names.end());
    std::vector<std::string> texts;
    for (const Cube& prime : primeImplicants(gluingRows(v), v.alphabet.inputCount())) {
        texts.push_back(termText(prime, names));
    }
    return texts;
}

}  // namespace qv::testing
