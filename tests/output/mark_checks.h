// The check that no operator's mark is overdrawn, shared by the core tests
// (fixed metrics) and the Qt tests (DejaVu Sans).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/picture.h"
#include "output/picture_fixtures.h"

namespace qv::testing {

// No operator's mark is overdrawn by its right operand, whatever the font:
// every pixel of the mark's ink shows in the picture of "a op b", also where
// one operand is taller than the other, and the shaft of an arrow runs from
// the gap's second column without a break to its head's last run of ink.
inline void checkMarksAreWhole(SurfaceFactory& factory) {
    auto probe = factory.create();
    const int wa = probe->textWidth("a");
    for (const char op : std::string("+>=")) {
        const std::uint8_t code = op == '+' ? OpXor : op == '>' ? OpImp : OpEq;
        const std::string& mark = markText(code);
        const std::vector<std::vector<int>> ink = probe->textInk(mark);
        for (const std::string& text : {std::string("a") + op + "b", "a" + std::string(1, op) + "!b",
                                        "!a" + std::string(1, op) + "b"}) {
            const Tfunction picture = formula(text);
            auto p = drawFormula(picture, picture.alphabet, factory);
            const int top = p->height() - probe->textHeight(mark);
            for (std::size_t y = 0; y < ink.size(); ++y)
                for (const int x : ink[y])
                    EXPECT_TRUE(p->isBlack(wa + x, top + static_cast<int>(y))) << text << ": mark at " << x << "," << y;
            if (code == OpXor) continue;
            const int row = p->height() - 6;
            const std::vector<int>& shaftRow = ink[static_cast<std::size_t>(row - top)];
            ASSERT_FALSE(shaftRow.empty()) << text;
            for (int x = wa + 1; x <= wa + shaftRow.back(); ++x)
                EXPECT_TRUE(p->isBlack(x, row)) << text << ": shaft at " << x;
        }
    }
}

}  // namespace qv::testing
