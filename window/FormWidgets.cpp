/*
 * Turns the design table into live Qt widgets on a form. BuildForm creates a Builder, which holds
 * one FormStyle parented to the form and a heading font derived from the form's font. It walks the
 * table back to front: Make creates the widget kind each part needs and stores its pointer in the
 * matching FormWidgets field, then the loop names, places and raises it. A second pass chains
 * keyboard focus through FormTabOrder, using FormWidgets::At to map each role back to its stored
 * pointer. Every widget is made with the form as its Qt parent, so the form deletes them, and the
 * returned struct holds only raw pointers.
 */
#include "window/FormWidgets.h"

#include "window/ChoiceList.h"
#include "window/FormStyle.h"
#include "window/TitlePicture.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QTextDocument>

namespace kolvane {
namespace {

// The pixel layout was drawn for a narrow 8-point dialog face. DejaVu Sans,
// which every supported system has, is wider: a little condensed it keeps
// every caption inside its box and the longest prompt on the two lines of
// the instructions box.
constexpr const char* kDefaultFamily = "DejaVu Sans";
constexpr double kDefaultPointSize = 8.0;
constexpr int kNarrowing = QFont::SemiCondensed;
// Headings ask for the classic dialog face first; where it is missing they
// fall back to the window's face, bold.
constexpr const char* kHeadingFamily = "MS Sans Serif";
constexpr double kHeadingPointSize = 8.25;

// Converts by pointer and length rather than reading up to a terminator, so a string_view that is
// not null-terminated converts exactly; an empty caption gives an empty QString.
QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Starts from a copy of the window font so that everything except family, size and weight follows
// it. setFamilies gives an ordered fallback list. The Builder makes this font once and passes it
// to every heading label.
QFont HeadingFont(const QFont& windowFont) {
    QFont font = windowFont;
    font.setFamilies({QString::fromLatin1(kHeadingFamily), QString::fromLatin1(kDefaultFamily)});
    font.setPointSizeF(kHeadingPointSize);
    font.setBold(true);
    return font;
}

// Every alignment keeps Qt::AlignTop, so a wrapped two-line label starts at its top edge. Left
// falls through to the final return, which also catches any other enum value.
Qt::Alignment ToQt(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Centre:
            return Qt::AlignHCenter | Qt::AlignTop;
        case TextAlignment::Right:
            return Qt::AlignRight | Qt::AlignTop;
        case TextAlignment::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

// Integer division drops any fraction. Picture1's 120, 120, 7815, 3375 twips become 8, 8, 521, 225
// pixels, and a list's width of 1095 becomes 73.
QRect PixelRect(const ControlDesign& design) {
    return {TwipsToPixels(design.left), TwipsToPixels(design.top), TwipsToPixels(design.width),
            TwipsToPixels(design.height)};
}

// Shared by the report and the instructions box; the caller sets the vertical scroll policy. Lines
// wrap at the widget's width with no horizontal scroll bar, so long text reflows instead of
// scrolling sideways.
QPlainTextEdit* MakeTextBox(QWidget& form, QStyle* style) {
    auto* box = new QPlainTextEdit(&form);
    box->setStyle(style);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control, as in every other box of the window.
    box->setTabChangesFocus(true);
    return box;
}

// The picture is rendered for the device pixel ratio the form reports when this control is made.
// StrongFocus lets it take focus by Tab or click, which is why it can close the tab order.
QLabel* MakePicture(QWidget& form) {
    auto* picture = new QLabel(&form);
    picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picture->setLineWidth(1);
    picture->setAutoFillBackground(true);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setPixmap(QPixmap::fromImage(TitlePicture(form.devicePixelRatioF())));
    picture->setFocusPolicy(Qt::StrongFocus);
    return picture;
}

// A ChoiceList is made but handed back as a QListWidget*. Only the Disabled group's text colour is
// overwritten, with the Active group's, so enabled lists are unaffected.
QListWidget* MakeList(QWidget& form, QStyle* style) {
    auto* list = new ChoiceList(&form);
    list->setStyle(style);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A locked list still shows its choice in the ordinary text colour, on
    // the greyed background of a disabled box, so it stays easy to read.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, palette.color(QPalette::Active, QPalette::Text));
    list->setPalette(palette);
    return list;
}

// The shared FormStyle gives check boxes the 2-pixel gap between tick and caption returned by its
// pixelMetric.
QCheckBox* MakeCheckBox(QWidget& form, const QString& caption, QStyle* style) {
    auto* box = new QCheckBox(caption, &form);
    box->setStyle(style);
    return box;
}

QPushButton* MakeButton(QWidget& form, const QString& caption) {
    auto* button = new QPushButton(caption, &form);
    // Enter and Escape press nothing by themselves.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// A null font keeps the form's own font, as for the credit lines. twoLines turns on word wrap, so
// "Population Multiplier" breaks within its 73 by 33 pixel box.
QLabel* MakeLabel(QWidget& form, const ControlDesign& design, const QFont* font) {
    auto* label = new QLabel(ToQString(design.caption), &form);
    label->setAlignment(ToQt(design.alignment));
    label->setWordWrap(design.twoLines);
    if (font != nullptr) label->setFont(*font);
    return label;
}

// Collects widget pointers in its public widgets field as it builds. The one FormStyle is made
// with new and parented to the form so the form deletes it; setStyle on each widget does not take
// ownership.
class Builder {
public:
    explicit Builder(QWidget& form) : form_(form), headingFont_(HeadingFont(form.font())) {
        style_ = new FormStyle;
        style_->setParent(&form);
    }

    // Indexed parts store through at(), which throws std::out_of_range if the table's index passes
    // the array size. The table's indexes must therefore stay below kCreditCount, kInputStepCount,
    // kTradeCodeCount and kStarportTypeCount. Only the report box keeps a vertical scroll bar.
    QWidget* Make(const ControlDesign& design) {
        const ControlRole role = design.role;
        const QString caption = ToQString(design.caption);
        switch (role.part) {
            case Part::Picture:
                return widgets.picture = MakePicture(form_);
            case Part::ReportBox:
                widgets.report = MakeTextBox(form_, style_);
                widgets.report->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                return widgets.report;
            case Part::InstructionsBox:
                widgets.instructions = MakeTextBox(form_, style_);
                widgets.instructions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                // Two lines of prompt must fit the box's two-line height.
                widgets.instructions->document()->setDocumentMargin(1);
                return widgets.instructions;
            case Part::InstructionsHeading:
                return widgets.instructionsHeading = MakeLabel(form_, design, &headingFont_);
            case Part::Credit:
                return widgets.credits.at(role.index) = MakeLabel(form_, design, nullptr);
            case Part::StepHeading:
                return widgets.stepHeadings.at(role.index) = MakeLabel(form_, design, &headingFont_);
            case Part::StepList:
                return widgets.stepLists.at(role.index) = MakeList(form_, style_);
            case Part::TradeCodeHeading:
                return widgets.tradeCodeHeading = MakeLabel(form_, design, &headingFont_);
            case Part::StarportHeading:
                return widgets.starportHeading = MakeLabel(form_, design, &headingFont_);
            case Part::TradeCodeBox:
                return widgets.tradeCodeBoxes.at(role.index) = MakeCheckBox(form_, caption, style_);
            case Part::StarportBox:
                return widgets.starportBoxes.at(role.index) = MakeCheckBox(form_, caption, style_);
            case Part::NewEconomy:
                return widgets.newEconomy = MakeButton(form_, caption);
            case Part::ViewEconomy:
                return widgets.viewEconomy = MakeButton(form_, caption);
            case Part::SaveEconomy:
                return widgets.saveEconomy = MakeButton(form_, caption);
            case Part::PrintEconomy:
                return widgets.printEconomy = MakeButton(form_, caption);
            case Part::Quit:
                return widgets.quit = MakeButton(form_, caption);
        }
        return nullptr;
    }

    FormWidgets widgets;

private:
    QWidget& form_;
    QFont headingFont_;
    QStyle* style_;
};

}  // namespace

// The inverse of Make. A field not yet built still holds its nullptr initialiser, and indexed
// parts throw std::out_of_range past their array.
QWidget* FormWidgets::At(ControlRole role) const {
    switch (role.part) {
        case Part::Picture:
            return picture;
        case Part::ReportBox:
            return report;
        case Part::InstructionsBox:
            return instructions;
        case Part::InstructionsHeading:
            return instructionsHeading;
        case Part::Credit:
            return credits.at(role.index);
        case Part::StepHeading:
            return stepHeadings.at(role.index);
        case Part::StepList:
            return stepLists.at(role.index);
        case Part::TradeCodeHeading:
            return tradeCodeHeading;
        case Part::StarportHeading:
            return starportHeading;
        case Part::TradeCodeBox:
            return tradeCodeBoxes.at(role.index);
        case Part::StarportBox:
            return starportBoxes.at(role.index);
        case Part::NewEconomy:
            return newEconomy;
        case Part::ViewEconomy:
            return viewEconomy;
        case Part::SaveEconomy:
            return saveEconomy;
        case Part::PrintEconomy:
            return printEconomy;
        case Part::Quit:
            return quit;
    }
    return nullptr;
}

// Each new widget is raised above those made before it. Text2 is made before Picture1 at the same
// 120, 120 rectangle, so Picture1 ends up on top of it.
FormWidgets BuildForm(QWidget& form) {
    Builder builder(form);
    // The table runs front to back; building from the back leaves every
    // control above the ones made before it.
    const auto controls = FormControls();
    // NOLINTNEXTLINE(modernize-loop-convert): clang 14 cannot build a reversed view of a span
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        QWidget* widget = builder.Make(*it);
        widget->setObjectName(ToQString(it->name));
        widget->setGeometry(PixelRect(*it));
        widget->raise();
    }
    // setTabOrder links consecutive pairs, so the first role in the list begins the chain and each
    // later role follows the one before it.
    QWidget* previous = nullptr;
    for (const ControlRole role : FormTabOrder()) {
        QWidget* widget = builder.widgets.At(role);
        if (previous != nullptr) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    // Returns the struct by value, which copies only pointers; the widgets themselves stay with
    // the form.
    return builder.widgets;
}

}  // namespace kolvane
