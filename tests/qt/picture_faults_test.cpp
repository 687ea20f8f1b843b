// The headless runner with the Qt surface, the program's own: a picture file
// that cannot be written ends the run with a message naming it, and the page
// keeps what came before (the fault cases of the runner's tests, drawn by Qt).
#include <gtest/gtest.h>

#include "output/qt/qt_surface.h"
#include "support/picture_faults.h"

namespace {

using namespace qv::testing;

// The test program's QApplication (support/qt_app.cpp) makes the fonts available.
qv::SurfaceFactory& qtPictures() {
    static qv::QtSurfaceFactory factory;
    return factory;
}

INSTANTIATE_TEST_SUITE_P(Surfaces, PictureFaults, ::testing::Values(PictureSurface{"qt", qtPictures}), surfaceName);

}  // namespace
