#include "analyses/karnaugh.h"

#include "analyses/vector_rows.h"

namespace qv {

// Code j is j ^ (j >> 1); its k-th digit (k = 0..m-1) is bit m-1-k. Outside
// 0..kMaxVectorInputs bits there is no map to label, so no codes.
std::vector<std::string> grayCodes(int m) {
    std::vector<std::string> codes;
    if (m < 0 || m > kMaxVectorInputs) return codes;
    const unsigned count = 1u << m;
    codes.reserve(count);
    for (unsigned j = 0; j < count; ++j) {
        const unsigned g = j ^ (j >> 1);
        std::string code(static_cast<std::size_t>(m), '0');
        for (int k = 0; k < m; ++k) {
            if (g & (1u << (m - 1 - k))) code[static_cast<std::size_t>(k)] = '1';
        }
        codes.push_back(std::move(code));
    }
    return codes;
}

namespace {

// For each name of the group, the mask of the vector input of that name in a
// row number. False when a name is no input of the vector, names an input that
// an earlier name already took, or matches more than one input.
bool groupMasks(const Tfuncvector& vector, const VectorRows& r, const Talphabet& group,
                std::vector<bool>& taken, std::vector<std::uint32_t>& masks) {
    for (int g = 2; g <= group.top(); ++g) {
        const std::string& name = group.names[static_cast<std::size_t>(g)];
        int found = -1;
        for (int j = 0; j < r.inputCount(); ++j) {
            if (vector.alphabet.names[static_cast<std::size_t>(r.inputs[static_cast<std::size_t>(j)])] != name) {
                continue;
            }
            if (found >= 0) return false;
            found = j;
        }
        if (found < 0 || taken[static_cast<std::size_t>(found)]) return false;
        taken[static_cast<std::size_t>(found)] = true;
        masks.push_back(r.mask(found));
    }
    return true;
}

// The part of a row number that one label sets: the group's masks of its 1 digits.
std::uint32_t labelBits(const std::string& label, const std::vector<std::uint32_t>& masks) {
    std::uint32_t bits = 0;
    for (std::size_t k = 0; k < label.size() && k < masks.size(); ++k) {
        if (label[k] == '1') bits |= masks[k];
    }
    return bits;
}

}  // namespace

bool karnaughGrid(const Tfuncvector& vector, const Talphabet& rows, const Talphabet& columns,
                  KarnaughGrid& out) {
    const auto r = readRows(vector);
    if (!r.complete || r.inputCount() > kMaxVectorInputs) return false;

    std::vector<bool> taken(static_cast<std::size_t>(r.inputCount()), false);
    std::vector<std::uint32_t> rowMasks;
    std::vector<std::uint32_t> columnMasks;
    if (!groupMasks(vector, r, rows, taken, rowMasks)) return false;
    if (!groupMasks(vector, r, columns, taken, columnMasks)) return false;
    for (bool t : taken) {
        if (!t) return false;
    }

    KarnaughGrid grid;
    grid.rowLabels = grayCodes(static_cast<int>(rowMasks.size()));
    grid.columnLabels = grayCodes(static_cast<int>(columnMasks.size()));
    std::vector<std::uint32_t> columnBits;
    columnBits.reserve(grid.columnLabels.size());
    for (const auto& label : grid.columnLabels) columnBits.push_back(labelBits(label, columnMasks));
    for (const auto& label : grid.rowLabels) {
        const std::uint32_t rowBits = labelBits(label, rowMasks);
        std::string line;
        line.reserve(columnBits.size());
        for (std::uint32_t c : columnBits) line += valueDigit(rowState(vector, r, rowBits | c));
        grid.cells.push_back(std::move(line));
    }
    out = std::move(grid);
    return true;
}

}  // namespace qv
