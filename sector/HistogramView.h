#pragma once

#include "charts/PictureBytes.h"
#include "charts/WorldHistogram.h"
#include "report/NumberFormat.h"

#include <QWidget>

#include <optional>

class QImage;

namespace kolvane {

// The histogram of the selected world, painted by PaintHistogram at the
// screen's scale; the same picture can be copied or saved.
class HistogramView final : public QWidget {
public:
    HistogramView(const NumberSeparators& separators, QWidget* parent);

    void Show(const WorldHistogram& histogram, const QString& title);
    void Clear(const QString& why);
    bool HasPicture() const { return histogram_.has_value(); }

    // The picture at a size in device-independent pixels and a pixel ratio.
    QImage Picture(QSize size, qreal pixelRatio) const;
    // The picture as PNG or SVG file bytes.
    QByteArray Png() const;
    QByteArray Svg() const;

    QSize sizeHint() const override { return {420, 280}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // How the picture is drawn, on the screen or into a file.
    PaintPicture Painting() const;

    NumberSeparators separators_;
    std::optional<WorldHistogram> histogram_;
    QString title_;
    QString empty_;
};

}  // namespace kolvane
