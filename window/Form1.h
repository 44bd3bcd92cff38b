#pragma once

#include "generator/RandomSource.h"
#include "report/PrintEconomy.h"
#include "report/SaveEconomy.h"
#include "window/GuidedInput.h"
#include "window/WarningPresenter.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kolvane {

// The program's one window. It forwards every button, list, box and typing
// event to the guided input and, after each, shows what the guided input
// holds. Controls carry their form names as object names (List1, Check16,
// Command2, ...).
class Form1 final : public QWidget {
    Q_OBJECT

public:
    // Prints the report text; the program's goes to the default printer.
    using ReportPrinter = std::function<PrintResult(const QString& reportText)>;

    explicit Form1(std::unique_ptr<RandomSource> source = std::make_unique<ClockRandomSource>(),
                   NumberSeparators separators = NumberSeparators::English(), QWidget* parent = nullptr);
    ~Form1() override;

    // CommonDialog1: where "Save Economy" asks for the file name.
    void SetSaveDialog(std::unique_ptr<SaveFileDialog> dialog);
    void SetPrinter(ReportPrinter printer);
    void SetWarnings(std::unique_ptr<WarningPresenter> warnings);

    const GuidedInput& Model() const { return model_; }

    // What saving and printing receive: the report box's lines, edits
    // included, joined by CR LF.
    QString ReportBoxText() const;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void List1_Click();
    void List2_Click();
    void List3_Click();
    void List4_Click();
    void List5_Click();
    void List6_Click();
    void List7_Click();

private:
    void Form_Load();
    void CreateControls();
    void ChainFocusOrder();
    void ConnectEvents();
    void CentreOnScreen();

    void ChooseFromList(int list);
    void BoxTicked(int box, bool ticked);
    void ReportTyped();
    void ShowFailure(const QString& message);

    // Whether the handler just put up a prompt: Text1 then shows it even
    // when it reads as before, replacing whatever the user typed there.
    enum class PromptSet { No, Yes };
    void Render(PromptSet prompt = PromptSet::No);
    void RenderEnabled(bool enabling);
    void RenderLists();

    GuidedInput model_;
    std::unique_ptr<SaveFileDialog> saveDialog_;
    ReportPrinter printer_;
    std::unique_ptr<WarningPresenter> warnings_;

    QLabel* picture_ = nullptr;
    QPlainTextEdit* report_ = nullptr;        // Text2
    QPlainTextEdit* instructions_ = nullptr;  // Text1
    std::array<QLabel*, kLabelCount> labels_{};
    std::array<QListWidget*, kListCount> lists_{};
    std::array<QCheckBox*, kCheckBoxCount> checks_{};
    std::array<QPushButton*, kCommandCount> commands_{};

    // Text1 is only rewritten when a prompt is put up, so whatever the user
    // typed there stays until then.
    std::string shownInstructions_;
    bool centred_ = false;
};

}  // namespace kolvane
