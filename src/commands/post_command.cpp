// post(operand): the Post classes of a vector operand, and post(V1,V2,...) of
// a system (post_system.cpp). The analysis gives the flags; the output words
// the verdict. With the steps option, a witness line follows for every class
// the function misses.
#include "analyses/post.h"
#include "commands/display.h"
#include "commands/post_system.h"

namespace qv {

void showPostClasses(Session& session, const std::string& line) {
    const std::size_t cut = std::string("post(").size();
    const std::string operand = line.size() >= cut + 2 ? line.substr(cut, line.size() - cut - 2) : std::string();
    const std::vector<std::string> operands = splitPostOperands(operand);
    if (operands.size() > 1) {
        showPostSystem(session, operands);
        return;
    }
    Tfuncvector vector;
    if (!evaluatePostOperand(session, operand, vector)) return;
    if (!session.out) return;
    session.out->postVerdict(operand, postClasses(vector));
    if (session.options.showSteps) {
        for (const std::string& step : postWitnessLines(operand, vector)) session.out->textLine(step, TextRole::Step);
    }
}

}  // namespace qv
