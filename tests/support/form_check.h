// Checks of a minimal form's terms against its function, read from the cubes
// the form carries rather than from its text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "analyses/min_forms.h"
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

}  // namespace qv::testing
