// libFuzzer target: the minimal DNF and CNF of a partial function of up to 5
// inputs against the exhaustive search over every selection of primes (the
// reference of the tests), with and without don't-care rows. Any difference in
// status or text aborts.
//
// Input: byte 0 gives the number of inputs (1..5) and whether don't-care rows
// are read; the following bytes give the rows, two bits each (0, 1, don't-care,
// and 3 read as 1, or as 0 and 1 only when don't-cares are off). Missing rows
// are 0. A form whose vector has more than kMaxPrimes primes is skipped: the
// reference runs 2^primes selections.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "analyses/min_forms.h"
#include "analyses/min_forms_reference.h"
#include "workspace/types.h"

namespace {

constexpr std::size_t kMaxPrimes = 16;
constexpr int kMaxInputs = 5;

[[noreturn]] void fail(const char* form, const qv::Tfuncvector& v, const std::string& expected,
                       const std::string& actual) {
    std::string digits;
    for (std::uint8_t d : v.values) digits += d == qv::kDontCare ? '-' : static_cast<char>('0' + d);
    std::fprintf(stderr, "fuzz_minforms: %s of %s: reference \"%s\", solver \"%s\"\n", form, digits.c_str(),
                 expected.c_str(), actual.c_str());
    std::fflush(stderr);
    std::abort();
}

void compare(const char* form, const qv::Tfuncvector& searched, const qv::Tfuncvector& given,
             qv::min_forms_reference::ExhaustiveResult (*reference)(const qv::Tfuncvector&),
             qv::MinFormResult (*solver)(const qv::Tfuncvector&, const qv::MinFormParams&)) {
    if (qv::min_forms_reference::primes(searched).size() > kMaxPrimes) return;
    // Both with long tasks allowed and without: a short task's budget is far
    // above what these take, so both give the form.
    const auto expected = reference(given);
    for (bool allow : {true, false}) {
        qv::MinFormParams params;
        params.allowLongTasks = allow;
        const auto actual = solver(given, params);
        if (actual.status != qv::MinFormStatus::Ok) fail(form, given, expected.text, "(not Ok)");
        if (actual.text() != expected.text) fail(form, given, expected.text, actual.text());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int n = 1 + data[0] % kMaxInputs;
    const bool dontCares = (data[0] & 0x80) != 0;
    qv::Tfuncvector v;
    for (int i = 0; i < n; ++i) v.alphabet.append(std::string(1, static_cast<char>('a' + i)));
    v.values.assign(std::size_t{1} << n, 0);
    v.top = static_cast<int>(v.values.size()) - 1;
    for (std::size_t row = 0; row < v.values.size(); ++row) {
        const std::size_t at = 1 + row / 4;
        if (at >= size) break;
        const unsigned code = (data[at] >> (2 * (row % 4))) & 3u;
        v.values[row] = dontCares ? static_cast<std::uint8_t>(code == 3 ? 1 : code)
                                  : static_cast<std::uint8_t>(code & 1u);
    }
    compare("minimal DNF", v, v, &qv::min_forms_reference::exhaustiveMinDnf, &qv::minDnf);
    compare("minimal CNF", qv::min_forms_reference::complemented(v), v, &qv::min_forms_reference::exhaustiveMinCnf,
            &qv::minCnf);
    return 0;
}
