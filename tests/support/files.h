// Files for tests: the source and build folders as CMake configured them,
// whole files read and written as bytes, and the one switch that turns every
// golden comparison into a write of the golden file.
//
// QUORVEL_UPDATE_GOLDEN=1 in the environment makes matchGolden write the
// file from the current build instead of comparing; the tests that did so
// report themselves skipped. Read the written files before committing them.
// The golden files come from the build with CLP: a build on the dense simplex
// compares them with the sizes a refused short search had reached left out.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#if !defined(QUORVEL_TEST_SOURCE_DIR) || !defined(QUORVEL_TEST_BINARY_DIR)
#error "The test programs are compiled with QUORVEL_TEST_SOURCE_DIR and QUORVEL_TEST_BINARY_DIR (CMakeLists.txt)"
#endif

namespace qv::testing {

namespace detail {

// The folder an environment variable names, else the one CMake compiled in.
inline std::filesystem::path configuredFolder(const char* variable, const char* compiled) {
    if (const char* set = std::getenv(variable); set && *set) return set;
    return compiled;
}

}  // namespace detail

// The source tree and the build tree (CTest sets QUORVEL_SOURCE_DIR and
// QUORVEL_BINARY_DIR; a test program started by hand uses the folders its
// build was configured with).
inline std::filesystem::path sourceDir() {
    return detail::configuredFolder("QUORVEL_SOURCE_DIR", QUORVEL_TEST_SOURCE_DIR);
}
inline std::filesystem::path binaryDir() {
    return detail::configuredFolder("QUORVEL_BINARY_DIR", QUORVEL_TEST_BINARY_DIR);
}

// The bytes of a file, or "" when it cannot be read.
inline std::string readFileIfAny(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bytes of a file that must be there: a file that cannot be read fails the test.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates or replaces the file with these bytes; a failed write fails the test.
inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    EXPECT_TRUE(out.good()) << "cannot write " << path;
}

// Whether this run writes the golden files instead of comparing with them.
inline bool updatingGoldens() {
    const char* update = std::getenv("QUORVEL_UPDATE_GOLDEN");
    return update && std::string(update) == "1";
}

// The text with the sizes a minimal-form search past a short task's work had
// reached ("the best found has 133 terms, and at least 131") left out: where
// the search stops depends on the relaxation's solver (CLP, or the dense
// simplex of a build without it); whether it is refused does not.
inline std::string withoutSizesSoFar(const std::string& text) {
    static const std::regex sizes("the best found has [0-9]+ (terms|clauses), and at least [0-9]+");
    return std::regex_replace(text, sizes, "the best found has N $1, and at least M");
}

// A text as a golden comparison sees it: whole in the build with CLP, which
// wrote the golden files; without the sizes so far on the dense simplex.
inline std::string asGoldenCompares(const std::string& text) {
#ifdef QUORVEL_HAVE_CLP
    return text;
#else
    return withoutSizesSoFar(text);
#endif
}

// Compares `actual` with the golden file, or writes it there when updating.
inline void matchGolden(const std::filesystem::path& golden, const std::string& actual) {
    if (updatingGoldens()) {
        writeFile(golden, actual);
        return;
    }
    EXPECT_EQ(asGoldenCompares(actual), asGoldenCompares(readFile(golden))) << "differs from " << golden;
}

}  // namespace qv::testing
