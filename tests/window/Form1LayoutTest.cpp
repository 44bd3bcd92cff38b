// The window at open, control by control: where each sits, what it says, what
// state it starts in and what lies in front of what.
#include "tests/window/WindowTestSupport.h"

#include "window/TitlePicture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QResource>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextDocument>

using namespace kolvane;
using namespace kolvane::testing;

namespace {

// Chooses which extra start-state check a row gets in everyControlStartsAsDesigned (bold
// 8.25-point headings, plain labels, unticked boxes, empty lists) and which fit and stacking rules
// the other tests apply to it.
enum class Kind { Picture, TextBox, Heading, Label, List, Check, Button };

// The form as designed, in twips; a caption of nullptr is the maker's own
// wording (the credit labels), which only has to be there.
struct Expected {
    const char* name;
    Kind kind;
    // Compared exactly when not null, so an empty string demands an empty caption, as for the
    // picture, the lists and the report box.
    const char* caption;
    // Form units of twips; Pixels divides each by 15, and every value in the table is a multiple
    // of 15, so integer division loses nothing.
    int left, top, width, height;
    bool enabled;
    // Text2 is the only row that starts hidden, and it shares Picture1's rectangle exactly.
    bool visible;
};

// One row per control, under the form's own names; the data-driven test takes a row index, and the
// fit and stacking tests walk the same rows.
constexpr Expected kForm[] = {
    {"Picture1", Kind::Picture, "", 120, 120, 7815, 3375, true, true},
    {"Text2", Kind::TextBox, "", 120, 120, 7815, 3375, true, false},
    {"Label1", Kind::Heading, "Population", 120, 120, 1095, 255, false, true},
    {"Label2", Kind::Heading, "Government", 1440, 120, 1095, 255, false, true},
    {"Label3", Kind::Heading, "Law Level", 2760, 120, 1095, 255, false, true},
    {"Label4", Kind::Heading, "Tech Level", 4080, 120, 1095, 255, false, true},
    {"List1", Kind::List, "", 120, 360, 1095, 1230, false, true},
    {"List2", Kind::List, "", 1440, 360, 1095, 1230, false, true},
    {"List3", Kind::List, "", 2760, 360, 1095, 1230, false, true},
    {"List4", Kind::List, "", 4080, 360, 1095, 1230, false, true},
    {"Label8", Kind::Heading, "Population Multiplier", 120, 1800, 1095, 495, false, true},
    {"Label9", Kind::Heading, "Planetoid Belts", 1440, 1800, 1095, 495, false, true},
    {"Label10", Kind::Heading, "Gas Giants", 2760, 2040, 1095, 255, false, true},
    {"List5", Kind::List, "", 120, 2280, 1095, 1230, true, true},
    {"List6", Kind::List, "", 1440, 2280, 1095, 1230, true, true},
    {"List7", Kind::List, "", 2760, 2280, 1095, 1230, true, true},
    {"Label5", Kind::Heading, "Trade Code", 5400, 120, 2415, 255, false, true},
    {"Check1", Kind::Check, "Ag", 5400, 360, 615, 255, false, true},
    {"Check2", Kind::Check, "As", 5400, 720, 615, 255, false, true},
    {"Check3", Kind::Check, "Ba", 5400, 1080, 615, 255, false, true},
    {"Check4", Kind::Check, "De", 5400, 1440, 615, 255, false, true},
    {"Check5", Kind::Check, "Fl", 5400, 1800, 615, 255, false, true},
    {"Check6", Kind::Check, "Hi", 6360, 360, 615, 255, false, true},
    {"Check7", Kind::Check, "Ic", 6360, 720, 615, 255, false, true},
    {"Check8", Kind::Check, "In", 6360, 1080, 615, 255, false, true},
    {"Check9", Kind::Check, "Lo", 6360, 1440, 615, 255, false, true},
    {"Check10", Kind::Check, "Na", 6360, 1800, 615, 255, false, true},
    {"Check11", Kind::Check, "Ni", 7320, 360, 615, 255, false, true},
    {"Check12", Kind::Check, "Po", 7320, 720, 615, 255, false, true},
    {"Check13", Kind::Check, "Ri", 7320, 1080, 615, 255, false, true},
    {"Check14", Kind::Check, "Va", 7320, 1440, 615, 255, false, true},
    {"Check15", Kind::Check, "Wa", 7320, 1800, 615, 255, false, true},
    {"Label6", Kind::Heading, "Starport Type", 5400, 2160, 2535, 255, false, true},
    {"Check16", Kind::Check, "A", 5400, 2400, 495, 255, false, true},
    {"Check17", Kind::Check, "B", 6120, 2400, 495, 255, false, true},
    {"Check18", Kind::Check, "C", 6840, 2400, 495, 255, false, true},
    {"Check19", Kind::Check, "D", 7560, 2400, 375, 255, false, true},
    {"Label13", Kind::Label, nullptr, 4080, 1800, 1095, 255, true, true},
    {"Label14", Kind::Label, nullptr, 4080, 2280, 1095, 495, true, true},
    {"Label7", Kind::Heading, "Instructions", 4080, 2760, 3735, 255, true, true},
    {"Text1", Kind::TextBox, "Welcome to the Orbilon Kolvane.", 4080, 3000, 3855, 495, true, true},
    {"Command1", Kind::Button, "New Economy", 120, 3720, 1575, 255, true, true},
    {"Command2", Kind::Button, "View Economy", 1800, 3720, 1455, 255, false, true},
    {"Command3", Kind::Button, "Save Economy", 3360, 3720, 1455, 255, false, true},
    {"Command4", Kind::Button, "Print Economy", 4920, 3720, 1455, 255, false, true},
    {"Command5", Kind::Button, "Quit", 6480, 3720, 1455, 255, true, true},
    {"Label11", Kind::Label, nullptr, 120, 4200, 2175, 255, true, true},
    {"Label12", Kind::Label, nullptr, 5760, 4200, 2175, 255, true, true},
};

// Fifteen twips to a pixel, so Picture1's 120, 120, 7815, 3375 becomes 8, 8, 521, 225.
QRect Pixels(const Expected& control) {
    return {control.left / 15, control.top / 15, control.width / 15, control.height / 15};
}

// Where a label's caption sits and whether it may take two lines.
struct LabelStyle {
    const char* name;
    Qt::Alignment horizontal;
    bool twoLines;
};

// Names all fourteen Label controls; only Label8, Label9 and Label14, the 495-twip (33-pixel) tall
// ones, may wrap onto two lines, and the two bottom credits lean to opposite sides.
constexpr LabelStyle kLabelStyles[] = {
    {"Label1", Qt::AlignHCenter, false},  {"Label2", Qt::AlignHCenter, false}, {"Label3", Qt::AlignHCenter, false},
    {"Label4", Qt::AlignHCenter, false},  {"Label5", Qt::AlignHCenter, false}, {"Label6", Qt::AlignHCenter, false},
    {"Label7", Qt::AlignHCenter, false},  {"Label8", Qt::AlignHCenter, true},  {"Label9", Qt::AlignHCenter, true},
    {"Label10", Qt::AlignHCenter, false}, {"Label11", Qt::AlignLeft, false},   {"Label12", Qt::AlignRight, false},
    {"Label13", Qt::AlignHCenter, false}, {"Label14", Qt::AlignHCenter, true},
};

// Takes the text a user sees for each widget type; lists and any other type give an empty string,
// which matches their empty expected caption.
QString CaptionOf(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) return box->toPlainText();
    return {};
}

// A parent paints its children in this list's order, so a higher index lies in front; a widget
// that is not a direct child gives -1, which the comparisons would read as rearmost.
int StackIndex(const Form1& form, const char* name) {
    return static_cast<int>(form.children().indexOf(Control<QWidget>(form, name)));
}

}  // namespace

// Each slot opens its own ShownForm, so no test depends on what an earlier one clicked or filled
// in.
class Form1LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void windowIsFixedCentredAndTitled() {
        ShownForm shown;
        Form1& form = shown.form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Orbilon Kolvane (V1)"));
        // Equal size, minimum and maximum make the window unresizable at 543 by 303 pixels.
        QCOMPARE(form.size(), QSize(543, 303));
        QCOMPARE(form.minimumSize(), QSize(543, 303));
        QCOMPARE(form.maximumSize(), QSize(543, 303));
        const Qt::WindowFlags flags = form.windowFlags();
        // With CustomizeWindowHint the title-bar hints are taken as given, so the bar keeps its
        // close button but offers no minimise or maximise.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        // A dialog would turn Escape into closing the window.
        QVERIFY(qobject_cast<QDialog*>(&form) == nullptr);

        // Available geometry leaves out panels and taskbars and the frame geometry takes in the
        // title bar, so the whole window is centred in the usable area; two pixels of slack cover
        // sizes that cannot split evenly.
        const QPoint screenCentre = form.screen()->availableGeometry().center();
        const QPoint windowCentre = form.frameGeometry().center();
        QVERIFY2((screenCentre - windowCentre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("window centre %1,%2, screen centre %3,%4")
                                .arg(windowCentre.x())
                                .arg(windowCentre.y())
                                .arg(screenCentre.x())
                                .arg(screenCentre.y())));
    }

    void everyControlStartsAsDesigned_data() {
        QTest::addColumn<int>("row");
        // Each row is named after its control, so a failure reports which control differs.
        for (int row = 0; row < static_cast<int>(std::size(kForm)); ++row) QTest::newRow(kForm[row].name) << row;
    }
    void everyControlStartsAsDesigned() {
        QFETCH(int, row);
        const Expected& expected = kForm[row];
        ShownForm shown;
        auto* widget = Control<QWidget>(shown.form, expected.name);
        // Geometry is relative to the form; Label8, for one, must sit at 8, 120 with size 73 by
        // 33.
        QCOMPARE(widget->geometry(), Pixels(expected));
        QCOMPARE(widget->isEnabled(), expected.enabled);
        QCOMPARE(widget->isVisible(), expected.visible);
        if (expected.caption != nullptr) {
            QCOMPARE(CaptionOf(widget), QString::fromUtf8(expected.caption));
        } else {
            // The credit labels need only some non-blank wording.
            QVERIFY(!CaptionOf(widget).trimmed().isEmpty());
        }
        switch (expected.kind) {
            case Kind::Heading:
                // Headings are bold at 8.25 points; the plain labels only need to be not bold.
                QVERIFY(widget->font().bold());
                QCOMPARE(widget->font().pointSizeF(), 8.25);
                break;
            case Kind::Label:
                QVERIFY(!widget->font().bold());
                break;
            case Kind::Check:
                // Every trade-code and starport box starts unticked, and every list starts with no
                // items.
                QVERIFY(!qobject_cast<QCheckBox*>(widget)->isChecked());
                break;
            case Kind::List:
                QCOMPARE(qobject_cast<QListWidget*>(widget)->count(), 0);
                break;
            default:
                break;
        }
    }

    void labelsAlignAndWrapAsDesigned() {
        ShownForm shown;
        for (const LabelStyle& style : kLabelStyles) {
            QLabel* label = Control<QLabel>(shown.form, style.name);
            // The mask drops the vertical bits, so AlignHCenter | AlignVCenter compares equal to
            // AlignHCenter.
            QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, style.horizontal);
            // Word wrap must be off where a caption has to stay on one line, and on for the three
            // two-line labels.
            QCOMPARE(label->wordWrap(), style.twoLines);
        }
    }

    // What a user would see cut off: a caption wider than its control, a
    // two-line heading needing a third line, the longest prompt not fitting
    // the instructions box.
    void everyCaptionFitsItsControl() {
        ShownForm shown;
        Form1& form = shown.form;
        for (const Expected& control : kForm) {
            QWidget* widget = Control<QWidget>(form, control.name);
            const QString caption = CaptionOf(widget);
            // Headings and credit labels are all QLabels; the picture, text boxes and lists are
            // left out of the width checks.
            if (control.kind == Kind::Heading || control.kind == Kind::Label) {
                auto* label = qobject_cast<QLabel*>(widget);
                const QFontMetrics metrics(label->font());
                if (label->wordWrap()) {
                    // heightForWidth gives the height the wrapped text needs at the label's own
                    // width; more than the label's 33 pixels means a third line.
                    QVERIFY2(label->heightForWidth(label->width()) <= label->height(), control.name);
                    // QLabel breaks only between words, so a single word wider than the label
                    // would spill past its edge even when the height fits.
                    for (const QString& word : caption.split(QLatin1Char(' ')))
                        QVERIFY2(metrics.horizontalAdvance(word) <= label->width(), control.name);
                } else {
                    // Unwrapped, the whole caption must fit on one line, e.g. "Tech Level" within
                    // 73 pixels.
                    QVERIFY2(metrics.horizontalAdvance(caption) <= label->width(), control.name);
                }
            } else if (control.kind == Kind::Button) {
                // The style's button margin is counted on both sides of the caption, against 105
                // pixels for Command1 and 97 for the other three middle buttons.
                const int margins = 2 * widget->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, widget);
                const int needed = QFontMetrics(widget->font()).horizontalAdvance(caption) + margins;
                QVERIFY2(needed <= widget->width(),
                         qPrintable(QStringLiteral("%1 needs %2 px").arg(control.name).arg(needed)));
            } else if (control.kind == Kind::Check) {
                // The caption is drawn in the room the style leaves beside the tick.
                QStyleOptionButton option;
                // initFrom copies the widget's state, palette, font metrics, direction and
                // rectangle, so the style sizes the contents as it would when painting.
                option.initFrom(widget);
                option.text = caption;
                const QRect room = widget->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, widget);
                const int needed = QFontMetrics(widget->font()).horizontalAdvance(caption);
                // The room must both hold the caption and end within the widget, e.g. within
                // Check1's 41 pixels or Check19's 25.
                QVERIFY2(needed <= room.width() && room.right() <= widget->rect().right(),
                         qPrintable(
                             QStringLiteral("%1 needs %2 px, has %3").arg(control.name).arg(needed).arg(room.width())));
            }
        }

        // The longest prompt, the codes phase's, on the instructions box's two lines.
        Click(*Command(form, 1));
        // New Economy, then the item "1" in List1 to List7 in turn, brings up the trade-codes
        // prompt checked next.
        for (int step = 1; step <= 7; ++step) ClickItem(*List(form, step), QStringLiteral("1"));
        QPlainTextEdit* instructions = TextBox(form, 1);
        QVERIFY(instructions->toPlainText().startsWith(QStringLiteral("Select Trade Codes")));
        // A scroll range of zero means the prompt fits the box's height with nothing to scroll,
        // though the bar itself is never shown.
        QCOMPARE(instructions->verticalScrollBar()->maximum(), 0);
    }

    void theTitlePictureIsDrawnAtTheTopLeftInTwentyFourBits() {
        ShownForm shown;
        auto* picture = Control<QLabel>(shown.form, "Picture1");
        const QPixmap pixmap = picture->pixmap();
        // Measured in device-independent pixels, so the size is the same at any screen scale.
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(519, 223));
        QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_RGB888).pixelColor(0, 0), QColor(Qt::black));
        // Tested flag by flag because the alignment holds both at once.
        QVERIFY(picture->alignment().testFlag(Qt::AlignLeft));
        QVERIFY(picture->alignment().testFlag(Qt::AlignTop));
        // The whole picture shows inside the border.
        QVERIFY(picture->contentsRect().width() >= 519);
        QVERIFY(picture->contentsRect().height() >= 223);
        // With 521 by 225 pixels, contents of at least 519 by 223 and a frame wider than zero
        // leave exactly a one-pixel border.
        QVERIFY(picture->frameWidth() > 0);
    }

    // The picture the build carries for unscaled screens is the one the
    // program would draw.
    void thePrebuiltTitlePictureIsTheDrawnOne() {
        // Only an unscaled application is expected to use the prebuilt picture, so other ratios
        // skip.
        if (qApp->devicePixelRatio() != 1.0) QSKIP("scaled screens draw the picture; Form1ScalingTest checks them");
        const QImage prebuilt = TitlePicture(1.0);
        const QImage drawn = DrawTitlePicture(1.0);
        QCOMPARE(prebuilt.size(), QSize(519, 223));
        const QResource carried(QString::fromLatin1(kPrebuiltTitlePicture));
        // Equal pointers show the image wraps the resource's bytes in place rather than holding
        // freshly drawn pixels.
        QVERIFY2(prebuilt.constBits() == carried.data(), "the picture was drawn at start, not taken from the program");
        QCOMPARE(prebuilt.convertToFormat(QImage::Format_RGB888), drawn);
    }

    // Front to back: Picture1, Text2, then the inputs, buttons and Text1,
    // then the labels.
    void controlsOverlapInTheDesignedOrder() {
        ShownForm shown;
        const Form1& form = shown.form;
        const int picture = StackIndex(form, "Picture1");
        const int report = StackIndex(form, "Text2");
        // Picture1 must be in front of Text2, which shares its rectangle.
        QVERIFY(picture > report);
        for (const Expected& control : kForm) {
            const int index = StackIndex(form, control.name);
            switch (control.kind) {
                case Kind::List:
                case Kind::Check:
                case Kind::Button:
                    // Lists, tick boxes and buttons all rank below Text2 in the stacking order.
                    QVERIFY2(index < report, control.name);
                    break;
                case Kind::TextBox:
                    // Wrapping the name in QByteArray compares text; comparing the two char
                    // pointers would compare addresses.
                    if (QByteArray(control.name) == "Text1") QVERIFY(index < report);
                    break;
                case Kind::Heading:
                case Kind::Label:
                    // Each label is checked against Text1, Command1 and the first and last list
                    // and tick box rather than every input.
                    for (const char* front : {"Text1", "List1", "Check1", "Command1", "List7", "Check19"})
                        QVERIFY2(index < StackIndex(form, front), control.name);
                    break;
                default:
                    break;
            }
        }
    }

    // The welcome text waits in the instructions box behind the picture.
    void theWelcomeTextLiesBehindThePictureAtOpen() {
        ShownForm shown;
        Form1& form = shown.form;
        QPlainTextEdit* instructions = TextBox(form, 1);
        QCOMPARE(instructions->toPlainText(), QStringLiteral("Welcome to the Orbilon Kolvane."));
        QVERIFY(instructions->isVisible());
        auto* picture = Control<QLabel>(form, "Picture1");
        // Text1's 272, 200, 257 by 33 reaches 528, 232, flush with Picture1's last pixel at 528,
        // 232, so it lies wholly inside.
        QVERIFY(picture->geometry().contains(instructions->geometry()));
        // childAt returns the topmost child at a point, so the picture, not the box, answers
        // there.
        QCOMPARE(form.childAt(instructions->geometry().center()), picture);
        // List6's centre at 132, 192 also lies under the picture.
        QCOMPARE(form.childAt(List(form, 6)->geometry().center()), picture);
    }

    void focusStartsOnNewEconomy() {
        ShownForm shown;
        // Command1 and Quit are the only buttons enabled at open, and focus must be on Command1.
        QCOMPARE(QApplication::focusWidget(), Command(shown.form, 1));
    }

    void noButtonIsADefaultButton() {
        ShownForm shown;
        for (int number = 1; number <= 5; ++number) {
            QVERIFY(!Command(shown.form, number)->autoDefault());
            QVERIFY(!Command(shown.form, number)->isDefault());
        }
    }

    void theBoxesWrapAndScrollAsDesigned() {
        ShownForm shown;
        QPlainTextEdit* instructions = TextBox(shown.form, 1);
        QPlainTextEdit* report = TextBox(shown.form, 2);
        for (QPlainTextEdit* box : {instructions, report}) {
            // Both boxes wrap at their own width, never scroll sideways and stay editable.
            QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
            QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            QVERIFY(!box->isReadOnly());
        }
        QCOMPARE(instructions->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // Only the report box keeps a vertical bar, shown even when its text fits.
        QCOMPARE(report->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
};

QTEST_MAIN(Form1LayoutTest)
#include "Form1LayoutTest.moc"
