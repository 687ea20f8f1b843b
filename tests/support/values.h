// Small builders of records for tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "workspace/types.h"

namespace qv::testing {

// A vector over the named inputs with the given digits as its values; a "-"
// is a don't-care row.
inline Tfuncvector makeVector(const std::vector<std::string>& inputs, const std::string& digits) {
    Tfuncvector v;
    for (const auto& name : inputs) v.alphabet.append(name);
    v.values.clear();
    for (char d : digits) v.values.push_back(d == '-' ? kDontCare : d == '1' ? 1 : 0);
    v.top = static_cast<int>(v.values.size()) - 1;
    return v;
}

// The function of a formula over an alphabet; the build must succeed.
inline Tfunction built(const std::string& text, const Talphabet& alphabet) {
    Tfunction f;
    EXPECT_EQ(buildFunction(text, alphabet, f), BuildStatus::Ok) << text;
    return f;
}

}  // namespace qv::testing
