// kmap(operand): the Karnaugh map of a function of 1 to 6 inputs with every
// term of its minimal DNF outlined. The operand is read as the map command
// reads its own; the form is the one mindnf gives (same text, same refusals);
// the command computes the whole view (grid, terms, rectangles, colours,
// insets) and the outputs only draw or print it. Every refusal is set before
// anything is shown.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analyses/karnaugh.h"
#include "analyses/kmap_layout.h"
#include "analyses/min_forms.h"
#include "analyses/vector_rows.h"
#include "commands/checks.h"
#include "commands/display.h"
#include "commands/min_form_error.h"
#include "engine/lexicon.h"
#include "output/kmap_picture.h"

namespace qv {

namespace {

char cellValue(std::uint8_t value) { return value == 0 ? '0' : value == 1 ? '1' : '-'; }

// The grid of the map: the first floor(n/2) inputs on the rows, the rest on
// the columns, both in Gray order, a cell showing the value of its row.
void fillGrid(const Tfuncvector& vector, const std::vector<std::string>& names, KmapView& view) {
    const int n = static_cast<int>(names.size());
    for (int j = 0; j < n; ++j) (j < n / 2 ? view.rows : view.columns).append(names[static_cast<std::size_t>(j)]);
    view.grid.rowLabels = grayCodes(n / 2);
    view.grid.columnLabels = grayCodes(n - n / 2);
    for (std::size_t r = 0; r < view.grid.rowLabels.size(); ++r) {
        std::string line;
        for (std::size_t c = 0; c < view.grid.columnLabels.size(); ++c) {
            const int row = kmapCellRow(n, static_cast<int>(r), static_cast<int>(c));
            line += cellValue(vector.values[static_cast<std::size_t>(row)]);
        }
        view.grid.cells.push_back(std::move(line));
    }
}

}  // namespace

void showKmap(Session& session, const std::string& line) {
    const std::size_t cut = keywordCall(Keyword::Kmap).size();
    const std::string operand = line.size() >= cut + 2 ? line.substr(cut, line.size() - cut - 2) : std::string();
    Tfuncvector vector;
    if (!karnaughOperand(session, operand, -1, vector)) return;
    const VectorRows inputs = readRows(vector);
    const int n = inputs.inputCount();
    if (n < kMinKmapInputs || n > kMaxKmapInputs) {
        session.setError(ErrUnallowed, "kmap( draws functions of " + std::to_string(kMinKmapInputs) + " to " +
                                           std::to_string(kMaxKmapInputs) + " inputs, and " + quoted(operand) +
                                           " has " + std::to_string(n) +
                                           (n > kMaxKmapInputs ? ": carnau( draws the map without the terms" : ""));
        return;
    }
    if (!valuesMatchInputs(vector)) {
        session.setError(ErrWrongAlphabet, valuesCause(vector, operand));
        return;
    }

    const MinFormResult form = minDnf(vector, minFormParams(session));
    const std::string formula = minFormText(form, session);
    if (session.failed()) return;

    KmapView view;
    view.formula = formula;
    fillGrid(vector, form.inputs, view);
    const std::optional<KmapLayout> layout = kmapLayout(n, form.terms);
    if (!layout) {
        session.setError(ErrUnallowed, "the terms of the form cannot be outlined on the map");
        return;
    }
    for (std::size_t t = 0; t < layout->terms.size(); ++t) {
        const KmapTermLayout& placed = layout->terms[t];
        // The terms take the palette's colours in turn.
        view.terms.push_back(KmapTermView{termText(form.terms[t], form.inputs), kKmapPalette[t % kKmapPalette.size()],
                                          placed.inset, placed.rectangles});
    }
    showWithPicture(session, nullptr,
                    [&](Output& out, int number) { return out.kmapCover(operand, view, number); });
}

}  // namespace qv
