#pragma once

#include "charts/HistogramPicture.h"
#include "report/NumberFormat.h"
#include "sector/PictureView.h"

#include <optional>

namespace kolvane {

// The exact histogram of the selected world, painted by PaintHistogram at the
// screen's scale; the same picture can be copied or saved.
class HistogramView final : public PictureView {
public:
    HistogramView(const NumberSeparators& separators, QWidget* parent);

    void Show(const WorldHistogram& histogram, const QString& title);
    void Clear(const QString& why);
    // The histogram shown, none while there is none.
    const std::optional<WorldHistogram>& Counted() const { return histogram_; }

    QSize sizeHint() const override { return {420, 280}; }

protected:
    void Paint(QPainter& painter, const QRectF& area) const override;
    QSize PictureSize() const override { return {640, 400}; }

private:
    NumberSeparators separators_;
    std::optional<WorldHistogram> histogram_;
};

}  // namespace kolvane
