// The Karnaugh map with its cover on the page: the colour picture in a
// paragraph of its own, then the minimal form as a text line. Nothing is
// written when the picture cannot be made.
#include <memory>

#include "output/file_io.h"
#include "output/html_page.h"
#include "output/html_text.h"
#include "output/kmap_picture.h"

namespace qv {

PictureOutcome HtmlPage::kmapCover(const std::string&, const KmapView& view, int pictureNumber) {
    std::unique_ptr<Surface> picture;
    try {
        picture = drawKmap(view, pictures_);
    } catch (const PictureError& e) {
        refusal_ = e.what();
        return PictureOutcome::Refused;
    }
    const std::string name = "pict" + std::to_string(pictureNumber) + ".bmp";
    picture->save(session_.workDir + name);
    appendPage("<P><IMG SRC=\"" + name + "\"></P>" + kCrLf);
    writeText(htmlText(view.formula));
    return PictureOutcome::Saved;
}

}  // namespace qv
