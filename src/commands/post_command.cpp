// post(operand): the Post classes of a fully defined vector operand. The
// analysis gives the flags; the output words the verdict.
#include "analyses/post.h"
#include "commands/display.h"
#include "commands/operand.h"

namespace qv {

void showPostClasses(Session& session, const std::string& line) {
    const std::size_t cut = std::string("post(").size();
    const std::string operand = line.size() >= cut + 2 ? line.substr(cut, line.size() - cut - 2) : std::string();
    Ttempvar value;
    evaluateOperand(session, operand, value);
    if (value.kind != KindVector) session.setWrongType("post");
    if (session.failed()) return;
    // The classes are of a whole function: a don't-care row leaves them open.
    if (value.vector.hasDontCare()) {
        session.setWrongType("post");
        return;
    }
    if (session.out) session.out->postVerdict(operand, postClasses(value.vector));
}

}  // namespace qv
