// The page view's zoom and the keys that move through the page. The zoom
// scales the view's text and its pictures by one factor (the picture files
// are not touched) and is remembered between runs. Invariant: the view's font
// and its pictures always show the factor of zoom_.
#include <QScrollBar>
#include <QSettings>
#include <QTextBrowser>
#include <algorithm>
#include <array>

#include "ui/main_window.h"
#include "ui/page_view.h"

namespace qv {

namespace {

const char* const kZoomKey = "view/zoom";
// Step 0 is the pages' own size; steps below it make the page smaller.
constexpr std::array<double, 12> kZoomFactors = {0.5, 0.67, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
constexpr int kZoomOrigin = 4;  // the index of 1.0
constexpr int kMinZoom = -kZoomOrigin;
constexpr int kMaxZoom = static_cast<int>(kZoomFactors.size()) - 1 - kZoomOrigin;

}  // namespace

double TForm1::zoomFactor() const { return kZoomFactors[static_cast<std::size_t>(zoom_ + kZoomOrigin)]; }

void TForm1::setZoom(int step) {
    applyZoom(step);
    QSettings().setValue(kZoomKey, zoom_);
    status(tr("Zoom %1%").arg(qRound(zoomFactor() * 100)), 3000);
}

void TForm1::restoreZoom() { applyZoom(QSettings().value(kZoomKey, 0).toInt()); }

void TForm1::applyZoom(int step) {
    if (baseFontSize_ <= 0) baseFontSize_ = WebBrowser1->font().pointSizeF();
    zoom_ = std::clamp(step, kMinZoom, kMaxZoom);
    QFont font = WebBrowser1->font();
    if (baseFontSize_ > 0) font.setPointSizeF(baseFontSize_ * zoomFactor());
    WebBrowser1->setFont(font);
    view_->setPictureScale(zoomFactor());
}

void TForm1::zoomIn() { setZoom(zoom_ + 1); }
void TForm1::zoomOut() { setZoom(zoom_ - 1); }
void TForm1::zoomReset() { setZoom(0); }

void TForm1::pageTop() {
    followEnd_ = false;
    WebBrowser1->verticalScrollBar()->setValue(0);
}

void TForm1::pageEnd() {
    QScrollBar* bar = WebBrowser1->verticalScrollBar();
    bar->setValue(bar->maximum());
}

}  // namespace qv
