// The Karnaugh map with its cover in the transcript: the grid as the map
// command prints it, then the minimal form after "kmap <operand> = ".
#include "output/transcript.h"

namespace qv {

PictureOutcome Transcript::kmapCover(const std::string& operand, const KmapView& view, int) {
    karnaughMap(view.rows, view.columns, view.grid);
    line("kmap " + operand + " = " + view.formula);
    return PictureOutcome::NotDrawn;
}

}  // namespace qv
