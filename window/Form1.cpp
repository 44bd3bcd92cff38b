#include "window/Form1.h"

#include "delivery/FileSaveDialog.h"
#include "window/AccessibleNames.h"
#include "window/FormDesign.h"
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
#include <QSignalBlocker>
#include <QWindow>

namespace kolvane {
namespace {

// The window's face; FormWidgets explains the choice.
QFont WindowFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8.0);
    font.setStretch(QFont::SemiCondensed);
    return font;
}

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::vector<std::string> ItemsOf(const QListWidget& list) {
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(list.count()));
    for (int row = 0; row < list.count(); ++row) items.push_back(list.item(row)->text().toStdString());
    return items;
}

template <typename Boxes, typename Shown>
void ShowTicks(const Boxes& boxes, const Shown& shown) {
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        const QSignalBlocker blocker(boxes[index]);
        boxes[index]->setChecked(shown[index].ticked);
    }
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

    widgets_ = BuildForm(*this);
    reportEditor_ = std::make_unique<ReportBoxEditor>(*widgets_.report);
    accessibleNaming_ = std::make_unique<AccessibleNaming>(widgets_);
    ConnectEvents();
    CentreOnScreen();
    Form_Load();
    widgets_.newEconomy->setFocus(Qt::OtherFocusReason);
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

// Every event the window forwards, in one place.
void Form1::ConnectEvents() {
    connect(widgets_.newEconomy, &QPushButton::clicked, this, &Form1::NewEconomyPressed);
    connect(widgets_.viewEconomy, &QPushButton::clicked, this, &Form1::ViewEconomyPressed);
    connect(widgets_.saveEconomy, &QPushButton::clicked, this, &Form1::SaveEconomyPressed);
    connect(widgets_.printEconomy, &QPushButton::clicked, this, &Form1::PrintEconomyPressed);
    connect(widgets_.quit, &QPushButton::clicked, this, &Form1::QuitPressed);

    // A list chooses when the user selects an item, by mouse or keyboard.
    // Receiving focus only moves the list's cursor, which selects nothing,
    // and the window's own refills are made with signals blocked.
    for (std::size_t step = 0; step < kInputStepCount; ++step) {
        connect(widgets_.stepLists[step], &QListWidget::itemSelectionChanged, this,
                [this, step] { ValueChosen(step); });
    }

    // A tick is read into the model; the model's view then shows it.
    for (std::size_t index = 0; index < kTradeCodeCount; ++index) {
        connect(widgets_.tradeCodeBoxes[index], &QCheckBox::toggled, this, [this, index](bool ticked) {
            model_.TickTradeCode(static_cast<TradeCode>(index), ticked);
            Render();
        });
    }
    for (std::size_t index = 0; index < kStarportTypeCount; ++index) {
        connect(widgets_.starportBoxes[index], &QCheckBox::toggled, this, [this, index](bool ticked) {
            model_.TickStarport(static_cast<StarportType>(index), ticked);
            Render();
        });
    }

    connect(widgets_.report, &QPlainTextEdit::textChanged, this, &Form1::ReportTyped);
}

void Form1::CentreOnScreen() {
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect frame(QPoint(), frameGeometry().size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

bool Form1::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
        case QEvent::Show:
            Shown();
            break;
        case QEvent::Move:
        case QEvent::Expose:
        case QEvent::WindowActivate:
            CentreOnceFramed();
            break;
        default:
            break;
    }
    return handled;
}

// The first show places the window on its screen, before any frame is
// known, and from then on the window's screen is followed.
void Form1::Shown() {
    if (!centred_) {
        centred_ = true;
        CentreOnScreen();
    }
    CentreOnceFramed();
    if (!watchingScreen_ && windowHandle() != nullptr) {
        watchingScreen_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, &Form1::DrawTitlePictureForScreen);
    }
}

// A window manager puts its frame round the window only after the window is
// shown. Once the frame's size is known the window is centred again, frame
// included; later moves are the user's own.
void Form1::CentreOnceFramed() {
    if (centredWithFrame_ || windowHandle() == nullptr || windowHandle()->frameMargins().isNull()) return;
    centredWithFrame_ = true;
    CentreOnScreen();
}

// A window moved to a screen of another scale gets the picture drawn anew
// for that screen, rather than stretched.
void Form1::DrawTitlePictureForScreen() {
    const qreal ratio = devicePixelRatioF();
    if (widgets_.picture->pixmap().devicePixelRatio() == ratio) return;
    widgets_.picture->setPixmap(QPixmap::fromImage(TitlePicture(ratio)));
}

void Form1::Form_Load() {
    model_.Start();
    Render(PromptSet::Yes);
}

void Form1::NewEconomyPressed() {
    model_.NewEconomy();
    Render(PromptSet::Yes);
    FocusWhatIsAwaited();
}

void Form1::ViewEconomyPressed() {
    const bool viewed = model_.ViewEconomy();
    Render();
    if (viewed) FocusWhatIsAwaited();
}

void Form1::SaveEconomyPressed() {
    const SaveResult result = SaveEconomy(DeliveredReport(), *saveDialog_);
    if (result.status == SaveResult::Status::Failed) ShowFailure(result.message);
    Render();
}

void Form1::PrintEconomyPressed() {
    const PrintResult result = printer_(DeliveredReport());
    if (result.status == PrintResult::Status::Failed) ShowFailure(result.message);
    Render();
}

void Form1::QuitPressed() {
    model_.Quit();
    // The last window closing ends the event loop and so the program.
    close();
}

QString Form1::DeliveredReport() const {
    return QString::fromStdString(model_.ReportText());
}

void Form1::ValueChosen(std::size_t step) {
    QListWidget* list = widgets_.stepLists.at(step);
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // A selection being cleared chooses nothing.
    if (selected.isEmpty()) return;
    if (!model_.ChooseValue(static_cast<int>(step) + 1, selected.front()->text().toStdString())) {
        const QSignalBlocker blocker(list);
        list->clearSelection();
        Render();
        return;
    }
    Render(PromptSet::Yes);
    FocusWhatIsAwaited();
}

// The focus goes where the guided input waits: the list just opened, with
// its cursor on the first item (chosen by nothing but a key), the first
// trade-code box, the report.
void Form1::FocusWhatIsAwaited() {
    const InputStep step = model_.Step();
    if (step == InputStep::Codes) {
        widgets_.tradeCodeBoxes.front()->setFocus(Qt::OtherFocusReason);
    } else if (step == InputStep::Viewed) {
        widgets_.report->setFocus(Qt::OtherFocusReason);
    } else if (step != InputStep::Welcome) {
        QListWidget* list =
            widgets_.stepLists.at(static_cast<std::size_t>(step) - static_cast<std::size_t>(InputStep::Step1));
        list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        list->setFocus(Qt::OtherFocusReason);
    }
}

void Form1::ReportTyped() {
    model_.EditReport(*reportEditor_);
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
    RenderTicks();

    if (prompt == PromptSet::Yes || view.instructions != shownInstructions_) {
        const QSignalBlocker blocker(widgets_.instructions);
        widgets_.instructions->setPlainText(ToQString(view.instructions));
        shownInstructions_ = view.instructions;
    }

    // Only a new text from the model is put into the box; what the user
    // types there stays with its cursor and scroll position.
    if (view.reportRevision != shownReportRevision_) {
        const QSignalBlocker blocker(widgets_.report);
        widgets_.report->setPlainText(ReportToBoxText(model_.ReportText()));
        shownReportRevision_ = view.reportRevision;
    }

    widgets_.picture->setVisible(view.pictureVisible);
    widgets_.report->setVisible(view.reportVisible);
}

void Form1::RenderEnabled(bool enabling) {
    const GuidedInputView& view = model_.View();
    const auto apply = [enabling](QWidget* widget, bool enabled) {
        if (enabled == enabling) widget->setEnabled(enabled);
    };
    for (std::size_t step = 0; step < kInputStepCount; ++step) {
        apply(widgets_.stepHeadings[step], view.steps[step].headingEnabled);
        apply(widgets_.stepLists[step], view.steps[step].list.enabled);
    }
    apply(widgets_.instructionsHeading, view.instructionsHeadingEnabled);
    for (QLabel* credit : widgets_.credits) apply(credit, view.creditsEnabled);

    const CodesView& codes = view.codes;
    apply(widgets_.tradeCodeHeading, codes.tradeCodeHeadingEnabled);
    apply(widgets_.starportHeading, codes.starportHeadingEnabled);
    for (std::size_t index = 0; index < kTradeCodeCount; ++index)
        apply(widgets_.tradeCodeBoxes[index], codes.tradeCodes[index].enabled);
    for (std::size_t index = 0; index < kStarportTypeCount; ++index)
        apply(widgets_.starportBoxes[index], codes.starports[index].enabled);

    const ButtonsView& buttons = view.buttons;
    apply(widgets_.newEconomy, buttons.newEconomy);
    apply(widgets_.viewEconomy, buttons.viewEconomy);
    apply(widgets_.saveEconomy, buttons.saveEconomy);
    apply(widgets_.printEconomy, buttons.printEconomy);
    apply(widgets_.quit, buttons.quit);
}

void Form1::RenderLists() {
    const GuidedInputView& view = model_.View();
    for (std::size_t step = 0; step < kInputStepCount; ++step) {
        QListWidget* list = widgets_.stepLists[step];
        const auto& items = view.steps[step].list.items;
        if (ItemsOf(*list) == items) continue;
        const QSignalBlocker blocker(list);
        list->clear();
        for (const std::string& item : items) list->addItem(ToQString(item));
        // A refilled list has chosen nothing and points at nothing.
        list->setCurrentRow(-1);
    }
}

void Form1::RenderTicks() {
    ShowTicks(widgets_.tradeCodeBoxes, model_.View().codes.tradeCodes);
    ShowTicks(widgets_.starportBoxes, model_.View().codes.starports);
}

}  // namespace kolvane
