/*
 * Holds a copy of the selected world's histogram: Show stores it and hands PictureView a title and
 * the HistogramSummary text, Clear drops it, and Paint draws from the held copy with the same
 * separators.
 */
#include "sector/HistogramView.h"

namespace kolvane {

HistogramView::HistogramView(const NumberSeparators& separators, QWidget* parent)
    : PictureView(parent), separators_(separators) {
    setObjectName(QStringLiteral("histogram"));
    setAccessibleName(QStringLiteral("Final gross world product histogram"));
    setMinimumSize(240, 160);
    Clear(QStringLiteral("Select a world to see the spread of its economy."));
}

void HistogramView::Clear(const QString& why) {
    histogram_.reset();
    PictureView::Clear(why);
}

void HistogramView::Show(const WorldHistogram& histogram, const QString& title) {
    histogram_ = histogram;
    Shown(title, QString::fromStdString(HistogramSummary(histogram, separators_)));
}

void HistogramView::Paint(QPainter& painter, const QRectF& area) const {
    // Paints nothing while no histogram is held, as after construction or Clear.
    if (histogram_) PaintHistogram(painter, area, *histogram_, Title(), separators_);
}

}  // namespace kolvane
