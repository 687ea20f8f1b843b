// The Post-class verdict as the page shows it: the operand, each class with
// " не " before the ones it misses, and the completeness remark. The Russian
// words are Windows-1251 bytes, the encoding of the page and the log.
#include "output/post_text.h"

namespace qv {

namespace {
// Windows-1251 bytes of the verdict's Russian words.
const char* const kBelongs = "\xCF\xF0\xE8\xED\xE0\xE4\xEB\xE5\xE6\xED\xEE\xF1\xF2\xFC ";  // "Prinadlezhnost' "
const char* const kNot = " \xED\xE5 ";  // " ne "
const char* const kComplete =
    ". \xD4\xF3\xED\xEA\xF6\xE8\xEE\xED\xE0\xEB\xFC\xED\xEE \xEF\xEE\xEB\xED\xFB\xE9 \xEA\xEB\xE0\xF1\xF1.";
const char* const kWeaklyComplete =
    ". \xD4\xF3\xED\xEA\xF6\xE8\xEE\xED\xE0\xEB\xFC\xED\xEE \xEF\xEE\xEB\xED\xFB\xE9 \xE2 "
    "\xF1\xEB\xE0\xE1\xEE\xEC \xF1\xEC\xFB\xF1\xEB\xE5 \xEA\xEB\xE0\xF1\xF1.";

std::string piece(bool member, const char* cls, bool last) {
    std::string s = member ? std::string(" ") : std::string(kNot);
    s += cls;
    if (!last) s += ',';
    return s;
}
}  // namespace

std::string postLine(const std::string& operand, const PostFlags& flags) {
    std::string line = kBelongs + operand + ":";
    line += piece(flags.t0, "T0", false);
    line += piece(flags.t1, "T1", false);
    line += piece(flags.l, "L", false);
    line += piece(flags.s, "S", false);
    line += piece(flags.m, "M", true);
    if (!flags.t0 && !flags.t1 && !flags.l && !flags.s && !flags.m) {
        line += kComplete;
    } else if (!flags.l && !flags.s && !flags.m) {
        line += kWeaklyComplete;
    }
    return line;
}

}  // namespace qv
