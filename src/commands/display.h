// The display commands: the displays of stored values (display.cpp), the
// Karnaugh map (karnaugh_command.cpp) and the Post classes (post_command.cpp).
// Each computes everything its display shows (formula text, truth table,
// grid, class flags) and hands it finished to the session's output; the
// errors are the command's own, whichever output is attached.
#pragma once

#include <functional>
#include <string>

#include "engine/lexicon.h"
#include "output/output.h"
#include "workspace/session.h"

namespace qv {

void showFunction(Session& session, const std::string& name, const Talphabet& shownAs,
                  const Tfunction& function);
void showVector(Session& session, const std::string& name, const Tfuncvector& vector);
void showExpression(Session& session, const std::string& name, const std::string& text);
// After a function definition: the head, then the picture of the stored formula.
void showDefinedFunction(Session& session, const std::string& head, const Tfunction& function);

void showKarnaugh(Session& session, const std::string& line);
void showPostClasses(Session& session, const std::string& line);
void showKmap(Session& session, const std::string& line);
// allmindnf(V); or allmincnf(V); as `word` says (all_min_command.cpp).
void showAllMinForms(Session& session, const std::string& line, Keyword word);

// --- steps the display commands share ---------------------------------------

// The truth vector of a map's operand: a stored function called with its
// arguments or named bare (its own inputs), a stored vector, a stored
// expression, or a vector literal vec(...). `inputs` >= 0 is the number of inputs the value must have
// (error 4 otherwise). False with the error set when there is no vector.
bool karnaughOperand(Session& session, const std::string& operand, int inputs, Tfuncvector& out);
// True when the vector holds exactly one value for every assignment of its
// real inputs.
bool valuesMatchInputs(const Tfuncvector& v);
// Why valuesMatchInputs refused the operand's vector.
std::string valuesCause(const Tfuncvector& v, const std::string& operand);

// Evaluates formula text as an operand and builds its function over
// `alphabet`. Returns false when that is not possible; the error is then set
// (the evaluation's own error when it recorded one, else the build error).
bool buildOperand(Session& session, const std::string& text, const Talphabet& alphabet, Tfunction& out);

// The truth table of a function whose inputs are distinct real names (entries
// named "0" or "1" are constants and get no column). False with error 5 when
// the function has more inputs than a truth vector holds.
bool truthTable(Session& session, const Tfunction& function, TruthTable& out);

// Makes one output call whose display carries `picture` (null for none). The
// picture takes the next number before the call, so one whose file fails to
// save uses its number up; a picture that was not saved gives it back. A
// refused picture is error 5, with the output's reason as the cause in the
// command record; so is a picture without a tree unless an earlier error
// explains it. Without an output nothing is called.
PictureOutcome showWithPicture(Session& session, const Tfunction* picture,
                               const std::function<PictureOutcome(Output& out, int pictureNumber)>& show);

}  // namespace qv
