// The Post-class verdicts as the page shows them: of one operand, each class
// with " не " before the ones it misses and the completeness remark; of a
// system, complete with its basis or the classes that hold it all; and the
// witness lines of the classes a function misses. The Russian words are
// Windows-1251 bytes, the encoding of the page and the log.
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

const char* const kSystem = "\xD1\xE8\xF1\xF2\xE5\xEC\xE0 ";  // "Sistema "
// ": funktsional'no polnaya. Bazis: "
const char* const kSystemComplete =
    ": \xF4\xF3\xED\xEA\xF6\xE8\xEE\xED\xE0\xEB\xFC\xED\xEE \xEF\xEE\xEB\xED\xE0\xFF. "
    "\xC1\xE0\xE7\xE8\xF1: ";
// ": ne polnaya, vse funktsii lezhat v klasse" (one class) / "klassakh" (several)
const char* const kSystemIncomplete =
    ": \xED\xE5 \xEF\xEE\xEB\xED\xE0\xFF, \xE2\xF1\xE5 \xF4\xF3\xED\xEA\xF6\xE8\xE8 "
    "\xEB\xE5\xE6\xE0\xF2 \xE2 \xEA\xEB\xE0\xF1\xF1";
const char* const kOneClass = "\xE5 ";             // "e "
const char* const kSeveralClasses = "\xE0\xF5 ";  // "akh "
// " Funktsional'no polnaya v slabom smysle."
const char* const kSystemWeak =
    " \xD4\xF3\xED\xEA\xF6\xE8\xEE\xED\xE0\xEB\xFC\xED\xEE \xEF\xEE\xEB\xED\xE0\xFF \xE2 "
    "\xF1\xEB\xE0\xE1\xEE\xEC \xF1\xEC\xFB\xF1\xEB\xE5.";
const char* const kNotIn = "\xED\xE5 ";  // "ne "

// "{a,b,c}": the texts in braces, joined by commas.
std::string braced(const std::vector<std::string>& texts) {
    std::string s = "{";
    for (std::size_t i = 0; i < texts.size(); ++i) s += (i ? "," : "") + texts[i];
    return s + "}";
}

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

std::string systemVerdictLine(const std::vector<std::string>& operands, const PostFlags& holdsAll,
                              const std::vector<int>& basis) {
    std::string line = kSystem + braced(operands);
    std::vector<std::string> classes;
    if (holdsAll.t0) classes.emplace_back("T0");
    if (holdsAll.t1) classes.emplace_back("T1");
    if (holdsAll.l) classes.emplace_back("L");
    if (holdsAll.s) classes.emplace_back("S");
    if (holdsAll.m) classes.emplace_back("M");
    if (classes.empty()) {
        std::vector<std::string> chosen;
        for (int position : basis) {
            if (position >= 0 && static_cast<std::size_t>(position) < operands.size())
                chosen.push_back(operands[static_cast<std::size_t>(position)]);
        }
        return line + kSystemComplete + braced(chosen) + ".";
    }
    line += kSystemIncomplete;
    line += classes.size() == 1 ? kOneClass : kSeveralClasses;
    for (std::size_t i = 0; i < classes.size(); ++i) line += (i ? ", " : "") + classes[i];
    line += '.';
    if (!holdsAll.l && !holdsAll.s && !holdsAll.m) line += kSystemWeak;
    return line;
}

std::string notInClassLine(const std::string& cls, const std::string& why) { return kNotIn + cls + ": " + why; }

}  // namespace qv
