// The window on a scaled screen (QT_SCALE_FACTOR 1, 1.25, 1.5, 2): every
// frame whole, no caption cut at a box's edge, locked choices legible, the
// title picture sharp.
#include "tests/window/WindowTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cmath>

using namespace kolvane;
using namespace kolvane::testing;

namespace {

qreal Scale() {
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
}

int Lightness(QRgb pixel) {
    return qGray(pixel);
}

// A control's rectangle in the device pixels of a grab of the whole window,
// shrunk to the pixels that lie wholly inside it.
QRect DevicePixels(const QWidget& control, qreal scale) {
    const QRectF logical(control.geometry());
    const int left = static_cast<int>(std::ceil(logical.left() * scale));
    const int top = static_cast<int>(std::ceil(logical.top() * scale));
    const int right = static_cast<int>(std::floor((logical.left() + logical.width()) * scale));
    const int bottom = static_cast<int>(std::floor((logical.top() + logical.height()) * scale));
    return {left, top, right - left, bottom - top};
}

// The WCAG contrast ratio of two colours, from their relative luminance.
double ContrastRatio(QRgb first, QRgb second) {
    const auto luminance = [](QRgb colour) {
        const auto linear = [](int channel) {
            const double value = channel / 255.0;
            return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
    };
    const double lighter = std::max(luminance(first), luminance(second));
    const double darker = std::min(luminance(first), luminance(second));
    return (lighter + 0.05) / (darker + 0.05);
}

enum class Edge { Top, Bottom, Left, Right };

// Whether a line darker than the window runs along an edge of the box: at
// nearly every point of the edge, one of its two outermost device pixels.
bool FrameAlong(const QImage& grab, const QRect& box, Edge edge, int windowLightness, QString* why) {
    const bool across = edge == Edge::Top || edge == Edge::Bottom;
    const int length = across ? box.width() : box.height();
    int drawn = 0;
    int checked = 0;
    for (int along = 2; along < length - 2; ++along) {
        int darkest = 255;
        for (int depth = 0; depth < 2; ++depth) {
            QPoint point;
            switch (edge) {
                case Edge::Top:
                    point = {box.left() + along, box.top() + depth};
                    break;
                case Edge::Bottom:
                    point = {box.left() + along, box.bottom() - depth};
                    break;
                case Edge::Left:
                    point = {box.left() + depth, box.top() + along};
                    break;
                case Edge::Right:
                    point = {box.right() - depth, box.top() + along};
                    break;
            }
            darkest = std::min(darkest, Lightness(grab.pixel(point)));
        }
        ++checked;
        if (darkest <= windowLightness - 24) ++drawn;
    }
    if (drawn * 100 >= checked * 95) return true;
    *why = QStringLiteral("a line along %1 of %2 points").arg(drawn).arg(checked);
    return false;
}

QImage Grab(Form1& form) {
    QApplication::processEvents();
    return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void CheckFramesWhole(Form1& form, const QStringList& names) {
    const qreal scale = Scale();
    const QImage grab = Grab(form);
    QCOMPARE(grab.size(), QSize(qRound(543 * scale), qRound(303 * scale)));
    const int window = Lightness(form.palette().color(QPalette::Window).rgb());
    for (const QString& name : names) {
        const QRect box = DevicePixels(*Control<QWidget>(form, qPrintable(name)), scale);
        const struct {
            Edge edge;
            const char* label;
        } edges[] = {{Edge::Top, "top"}, {Edge::Bottom, "bottom"}, {Edge::Left, "left"}, {Edge::Right, "right"}};
        for (const auto& [edge, label] : edges) {
            QString why;
            QVERIFY2(
                FrameAlong(grab, box, edge, window, &why),
                qPrintable(QStringLiteral("%1 has no whole %2 edge at %3: %4").arg(name, label).arg(scale).arg(why)));
        }
    }
}

}  // namespace

class Form1ScalingTest : public QObject {
    Q_OBJECT

private slots:
    void theListsAndTheInstructionsBoxAreFramedWhole() {
        ShownForm shown;
        Click(*Command(shown.form, 1));
        CheckFramesWhole(shown.form, {"List1", "List2", "List3", "List4", "List5", "List6", "List7", "Text1"});
    }

    void theReportBoxIsFramedWhole() {
        ShownForm shown;
        EnterProfile(shown.form, {"1", "1", "1", "1", "1", "1", "1"});
        Click(*Command(shown.form, 2));
        CheckFramesWhole(shown.form, {"Text2"});
    }

    // A caption cut by its box would leave ink in the box's last column.
    void noCaptionIsCutAtItsBoxsEdge() {
        ShownForm shown;
        Form1& form = shown.form;
        EnterProfile(form, {"1", "1", "1", "1", "1", "1", "1"});
        const qreal scale = Scale();
        const QImage grab = Grab(form);
        const int window = Lightness(form.palette().color(QPalette::Window).rgb());
        for (int number = 1; number <= 19; ++number) {
            QCheckBox* box = Check(form, number);
            const QRect pixels = DevicePixels(*box, scale);
            for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
                const int ink = Lightness(grab.pixel(pixels.right(), y));
                QVERIFY2(std::abs(ink - window) < 24,
                         qPrintable(
                             QStringLiteral("%1's caption reaches its edge at %2").arg(box->objectName()).arg(scale)));
            }
        }
    }

    // A locked list's choice reads as text should: the darkest pixel of its
    // item against the list's background, by the WCAG contrast ratio.
    void aLockedListsChoiceIsLegible() {
        ShownForm shown;
        Form1& form = shown.form;
        EnterProfile(form, {"7", "D"});
        const qreal scale = Scale();
        const QImage grab = Grab(form);
        for (int number : {1, 2}) {
            QListWidget* list = List(form, number);
            QVERIFY(!list->isEnabled());
            const QRect item = list->visualItemRect(list->item(0)).translated(list->viewport()->mapTo(&form, QPoint()));
            const QRect pixels = DevicePixels(*list, scale);
            const QRgb background = grab.pixel(pixels.center().x(), pixels.bottom() - 4);
            QRgb darkest = background;
            for (int y = qRound(item.top() * scale); y < qRound(item.bottom() * scale); ++y) {
                for (int x = qRound(item.left() * scale); x < qRound(item.right() * scale); ++x) {
                    if (Lightness(grab.pixel(x, y)) < Lightness(darkest)) darkest = grab.pixel(x, y);
                }
            }
            const double ratio = ContrastRatio(darkest, background);
            QVERIFY2(
                ratio >= 4.5,
                qPrintable(QStringLiteral("List%1's choice has a contrast of %2:1").arg(number).arg(ratio, 0, 'f', 2)));
        }
    }

    // Drawn at the screen's resolution rather than stretched from fewer pixels.
    void theTitlePictureIsDrawnAtTheScreensResolution() {
        ShownForm shown;
        const QPixmap picture = Control<QLabel>(shown.form, "Picture1")->pixmap();
        QCOMPARE(picture.devicePixelRatio(), shown.form.devicePixelRatioF());
        QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(519, 223));
        QCOMPARE(picture.size(), (QSizeF(519, 223) * shown.form.devicePixelRatioF()).toSize());
    }

    // Moved to a screen of twice the scale, the window draws the picture
    // anew for it (the suite gives this test a second screen of ratio 2).
    void theTitlePictureFollowsTheWindowToAnotherScreen() {
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (screens.size() < 2) QSKIP("one screen only; window.Form1ScalingTest.twoScreens has two");
        ShownForm shown;
        QScreen* other = screens.at(1);
        QVERIFY(other->devicePixelRatio() != shown.form.devicePixelRatioF());
        shown.form.windowHandle()->setScreen(other);
        QTRY_COMPARE(shown.form.devicePixelRatioF(), other->devicePixelRatio());
        const QPixmap picture = Control<QLabel>(shown.form, "Picture1")->pixmap();
        QCOMPARE(picture.devicePixelRatio(), other->devicePixelRatio());
        QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(519, 223));
    }
};

QTEST_MAIN(Form1ScalingTest)
#include "Form1ScalingTest.moc"
