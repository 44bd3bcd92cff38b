#include "Form1.h"

#include "report/FileSaveDialog.h"
#include "window/FormDesign.h"
#include "window/InputSteps.h"
#include "window/ReportBoxText.h"
#include "window/TitlePicture.h"

#include <QCheckBox>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTextDocument>

#include <charconv>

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

QFont WindowFont() {
    QFont font(QString::fromLatin1(kDefaultFamily));
    font.setPointSizeF(kDefaultPointSize);
    font.setStretch(kNarrowing);
    return font;
}

QFont HeadingFont() {
    QFont font = WindowFont();
    font.setFamilies({QString::fromLatin1(kHeadingFamily), QString::fromLatin1(kDefaultFamily)});
    font.setPointSizeF(kHeadingPointSize);
    font.setBold(true);
    return font;
}

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "Check16" -> 16.
int ControlNumber(std::string_view name) {
    const auto digits = name.find_first_of("0123456789");
    int number = 0;
    std::from_chars(name.data() + digits, name.data() + name.size(), number);
    return number;
}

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

QRect PixelRect(const ControlDesign& design) {
    return {TwipsToPixels(design.left), TwipsToPixels(design.top), TwipsToPixels(design.width),
            TwipsToPixels(design.height)};
}

QPlainTextEdit* MakeTextBox(QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control, as in every other box of the window.
    box->setTabChangesFocus(true);
    return box;
}

// The step whose list this is (List5 is step 5's).
int StepOfList(int list) {
    for (std::size_t index = 0; index < kInputSteps.size(); ++index) {
        if (kInputSteps[index].list == list) return static_cast<int>(index) + 1;
    }
    return 0;
}

std::vector<std::string> ItemsOf(const QListWidget& list) {
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(list.count()));
    for (int row = 0; row < list.count(); ++row) items.push_back(list.item(row)->text().toStdString());
    return items;
}

}  // namespace

Form1::Form1(std::unique_ptr<RandomSource> source, NumberSeparators separators, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      model_(std::move(source), separators),
      saveDialog_(std::make_unique<FileSaveDialog>(this)),
      printer_([](const QString& text) { return PrintEconomy(text); }),
      warnings_(std::make_unique<MessageBoxWarnings>()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ToQString(kWindowCaption));
    setFont(WindowFont());
    setFixedSize(TwipsToPixels(kClientWidthTwips), TwipsToPixels(kClientHeightTwips));

    CreateControls();
    ChainFocusOrder();
    ConnectEvents();
    CentreOnScreen();
    Form_Load();
    commands_[0]->setFocus(Qt::OtherFocusReason);
}

Form1::~Form1() = default;

void Form1::SetSaveDialog(std::unique_ptr<SaveFileDialog> dialog) {
    saveDialog_ = std::move(dialog);
}

void Form1::SetPrinter(ReportPrinter printer) {
    printer_ = std::move(printer);
}

void Form1::SetWarnings(std::unique_ptr<WarningPresenter> warnings) {
    warnings_ = std::move(warnings);
}

QString Form1::ReportBoxText() const {
    return BoxTextToReport(report_->document()->toRawText());
}

void Form1::CreateControls() {
    const QFont headingFont = HeadingFont();

    // The table runs front to back; building from the back leaves every
    // control above the ones made before it.
    const auto controls = FormControls();
    // NOLINTNEXTLINE(modernize-loop-convert): clang 14 cannot build a reversed view of a span
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        const ControlDesign& design = *it;
        const int number = ControlNumber(design.name);
        const QString caption = ToQString(design.caption);
        QWidget* widget = nullptr;
        switch (design.kind) {
            case ControlKind::Picture: {
                auto* picture = new QLabel(this);
                picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                picture->setLineWidth(1);
                picture->setAutoFillBackground(true);
                picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                picture->setPixmap(QPixmap::fromImage(DrawTitlePicture()));
                picture->setFocusPolicy(Qt::StrongFocus);
                picture_ = picture;
                widget = picture;
                break;
            }
            case ControlKind::ReportBox:
                report_ = MakeTextBox(this);
                report_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                widget = report_;
                break;
            case ControlKind::InstructionsBox:
                instructions_ = MakeTextBox(this);
                instructions_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                // Two lines of prompt must fit the box's two-line height.
                instructions_->document()->setDocumentMargin(1);
                widget = instructions_;
                break;
            case ControlKind::Heading:
            case ControlKind::Label: {
                auto* label = new QLabel(caption, this);
                label->setAlignment(ToQt(design.alignment));
                label->setWordWrap(design.twoLines);
                if (design.kind == ControlKind::Heading) label->setFont(headingFont);
                labels_.at(static_cast<std::size_t>(number - 1)) = label;
                widget = label;
                break;
            }
            case ControlKind::List: {
                auto* list = new QListWidget(this);
                list->setSelectionMode(QAbstractItemView::SingleSelection);
                list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                lists_.at(static_cast<std::size_t>(number - 1)) = list;
                widget = list;
                break;
            }
            case ControlKind::CheckBox: {
                auto* box = new QCheckBox(caption, this);
                // The narrowest box, "D", is 25 pixels wide: a tighter gap keeps
                // its letter beside the tick.
                box->setStyleSheet(QStringLiteral("QCheckBox { spacing: 2px; }"));
                checks_.at(static_cast<std::size_t>(number - 1)) = box;
                widget = box;
                break;
            }
            case ControlKind::Button: {
                auto* button = new QPushButton(caption, this);
                // Enter and Escape press nothing by themselves.
                button->setAutoDefault(false);
                button->setDefault(false);
                commands_.at(static_cast<std::size_t>(number - 1)) = button;
                widget = button;
                break;
            }
        }
        widget->setObjectName(ToQString(design.name));
        widget->setGeometry(PixelRect(design));
        widget->raise();
    }
}

void Form1::ChainFocusOrder() {
    QWidget* previous = nullptr;
    for (const std::string_view name : FormTabOrder()) {
        auto* widget = findChild<QWidget*>(ToQString(name), Qt::FindDirectChildrenOnly);
        if (previous != nullptr) setTabOrder(previous, widget);
        previous = widget;
    }
}

// Every event the window forwards, in one place.
void Form1::ConnectEvents() {
    connect(commands_[0], &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(commands_[1], &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(commands_[2], &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(commands_[3], &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(commands_[4], &QPushButton::clicked, this, &Form1::Command5_Click);

    // A list chooses when the user selects an item, by mouse or keyboard.
    // Receiving focus only moves the list's cursor, which selects nothing,
    // and the window's own refills are made with signals blocked.
    connect(lists_[0], &QListWidget::itemSelectionChanged, this, &Form1::List1_Click);
    connect(lists_[1], &QListWidget::itemSelectionChanged, this, &Form1::List2_Click);
    connect(lists_[2], &QListWidget::itemSelectionChanged, this, &Form1::List3_Click);
    connect(lists_[3], &QListWidget::itemSelectionChanged, this, &Form1::List4_Click);
    connect(lists_[4], &QListWidget::itemSelectionChanged, this, &Form1::List5_Click);
    connect(lists_[5], &QListWidget::itemSelectionChanged, this, &Form1::List6_Click);
    connect(lists_[6], &QListWidget::itemSelectionChanged, this, &Form1::List7_Click);

    for (std::size_t index = 0; index < checks_.size(); ++index) {
        const int box = static_cast<int>(index) + 1;
        connect(checks_[index], &QCheckBox::toggled, this, [this, box](bool ticked) { BoxTicked(box, ticked); });
    }

    connect(report_, &QPlainTextEdit::textChanged, this, &Form1::ReportTyped);
}

void Form1::CentreOnScreen() {
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    // The frame counts: its size is only known once the window is shown.
    QRect frame(QPoint(), frameGeometry().size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous() && !centred_) {
        centred_ = true;
        CentreOnScreen();
    }
}

void Form1::Form_Load() {
    model_.Start();
    Render(PromptSet::Yes);
}

void Form1::Command1_Click() {
    model_.NewEconomy();
    Render(PromptSet::Yes);
}

void Form1::Command2_Click() {
    model_.ViewEconomy();
    Render();
}

void Form1::Command3_Click() {
    const SaveResult result = SaveEconomy(ReportBoxText(), *saveDialog_);
    if (result.status == SaveResult::Status::Failed) ShowFailure(result.message);
    Render();
}

void Form1::Command4_Click() {
    const PrintResult result = printer_(ReportBoxText());
    if (result.status == PrintResult::Status::Failed) ShowFailure(result.message);
    Render();
}

void Form1::Command5_Click() {
    model_.Quit();
    // The last window closing ends the event loop and so the program.
    close();
}

void Form1::List1_Click() {
    ChooseFromList(1);
}
void Form1::List2_Click() {
    ChooseFromList(2);
}
void Form1::List3_Click() {
    ChooseFromList(3);
}
void Form1::List4_Click() {
    ChooseFromList(4);
}
void Form1::List5_Click() {
    ChooseFromList(5);
}
void Form1::List6_Click() {
    ChooseFromList(6);
}
void Form1::List7_Click() {
    ChooseFromList(7);
}

void Form1::ChooseFromList(int list) {
    QListWidget* widget = lists_.at(static_cast<std::size_t>(list - 1));
    const QList<QListWidgetItem*> selected = widget->selectedItems();
    // A selection being cleared chooses nothing.
    if (selected.isEmpty()) return;
    if (!model_.ChooseValue(StepOfList(list), selected.front()->text().toStdString())) {
        const QSignalBlocker blocker(widget);
        widget->clearSelection();
        Render();
        return;
    }
    Render(PromptSet::Yes);
}

void Form1::BoxTicked(int box, bool ticked) {
    model_.SetTicked(box, ticked);
    Render();
}

void Form1::ReportTyped() {
    model_.EditReport(ReportBoxText().toStdString());
    Render();
}

void Form1::ShowFailure(const QString& message) {
    warnings_->ShowWarning(this, windowTitle(), message);
}

void Form1::Render(PromptSet prompt) {
    const GuidedInputView& view = model_.View();

    // Opening controls before locking others lets the focus, when it leaves
    // a control being locked, move on to one that has just opened.
    RenderEnabled(true);
    RenderEnabled(false);
    RenderLists();

    for (std::size_t index = 0; index < checks_.size(); ++index) {
        const QSignalBlocker blocker(checks_[index]);
        checks_[index]->setChecked(view.check(static_cast<int>(index) + 1).ticked);
    }

    if (prompt == PromptSet::Yes || view.instructions != shownInstructions_) {
        const QSignalBlocker blocker(instructions_);
        instructions_->setPlainText(ToQString(view.instructions));
        shownInstructions_ = view.instructions;
    }

    // The box is only rewritten when the report differs from what it holds,
    // so typing in it keeps its cursor and scroll position.
    const QString report = ToQString(view.reportText);
    if (ReportBoxText() != report) {
        const QSignalBlocker blocker(report_);
        report_->setPlainText(ReportToBoxText(view.reportText));
    }

    picture_->setVisible(view.pictureVisible);
    report_->setVisible(view.reportVisible);
}

void Form1::RenderEnabled(bool enabling) {
    const GuidedInputView& view = model_.View();
    const auto apply = [enabling](QWidget* widget, bool enabled) {
        if (enabled == enabling) widget->setEnabled(enabled);
    };
    for (std::size_t index = 0; index < labels_.size(); ++index)
        apply(labels_[index], view.label(static_cast<int>(index) + 1));
    for (std::size_t index = 0; index < lists_.size(); ++index)
        apply(lists_[index], view.list(static_cast<int>(index) + 1).enabled);
    for (std::size_t index = 0; index < checks_.size(); ++index)
        apply(checks_[index], view.check(static_cast<int>(index) + 1).enabled);
    for (std::size_t index = 0; index < commands_.size(); ++index)
        apply(commands_[index], view.command(static_cast<int>(index) + 1));
}

void Form1::RenderLists() {
    const GuidedInputView& view = model_.View();
    for (std::size_t index = 0; index < lists_.size(); ++index) {
        QListWidget* list = lists_[index];
        const auto& items = view.list(static_cast<int>(index) + 1).items;
        if (ItemsOf(*list) == items) continue;
        const QSignalBlocker blocker(list);
        list->clear();
        for (const std::string& item : items) list->addItem(ToQString(item));
        // A refilled list has chosen nothing and points at nothing.
        list->setCurrentRow(-1);
    }
}

}  // namespace kolvane
