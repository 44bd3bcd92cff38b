#pragma once

#include "generator/RandomSource.h"
#include "report/PrintEconomy.h"
#include "report/SaveEconomy.h"
#include "window/FormWidgets.h"
#include "window/GuidedInput.h"
#include "window/WarningPresenter.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace kolvane {

class AccessibleNaming;
class ReportBoxEditor;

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
                   QWidget* parent = nullptr);
    ~Form1() override;

    // CommonDialog1: where "Save Economy" asks for the file name.
    void SetSaveDialog(std::unique_ptr<SaveFileDialog> dialog);
    void SetPrinter(ReportPrinter printer);
    void SetWarnings(std::unique_ptr<WarningPresenter> warnings);

    const GuidedInput& Model() const { return model_; }

protected:
    bool event(QEvent* event) override;

private slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void List1_Click() { ChooseFromList(0); }
    void List2_Click() { ChooseFromList(1); }
    void List3_Click() { ChooseFromList(2); }
    void List4_Click() { ChooseFromList(3); }
    void List5_Click() { ChooseFromList(4); }
    void List6_Click() { ChooseFromList(5); }
    void List7_Click() { ChooseFromList(6); }

private:
    void Form_Load();
    void ConnectEvents();
    void CentreOnScreen();
    void CentreOnceFramed();

    void ChooseFromList(std::size_t step);
    void ReportTyped();
    void ShowFailure(const QString& message);
    QString DeliveredReport() const;
    void FocusWhatIsAwaited();

    // Whether the handler just put up a prompt: Text1 then shows it even
    // when it reads as before, replacing whatever the user typed there.
    enum class PromptSet { No, Yes };
    void Render(PromptSet prompt = PromptSet::No);
    void RenderEnabled(bool enabling);
    void RenderLists();
    void RenderTicks();

    GuidedInput model_;
    std::unique_ptr<SaveFileDialog> saveDialog_;
    ReportPrinter printer_;
    std::unique_ptr<WarningPresenter> warnings_;
    FormWidgets widgets_;
    std::unique_ptr<ReportBoxEditor> reportEditor_;
    std::unique_ptr<AccessibleNaming> accessibleNaming_;

    // Text1 is only rewritten when a prompt is put up, so whatever the user
    // typed there stays until then.
    std::string shownInstructions_;
    unsigned shownReportRevision_ = 0;
    bool centred_ = false;
    bool centredWithFrame_ = false;
};

}  // namespace kolvane
