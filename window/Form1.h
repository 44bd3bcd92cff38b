#pragma once

#include "delivery/PrintEconomy.h"
#include "delivery/SaveEconomy.h"
#include "generator/RandomSource.h"
#include "guided_input/GuidedInput.h"
#include "window/FormWidgets.h"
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
// holds. Controls carry the names of the form's design as object names.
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

protected:
    bool event(QEvent* event) override;

private slots:
    void NewEconomyPressed();
    void ViewEconomyPressed();
    void SaveEconomyPressed();
    void PrintEconomyPressed();
    void QuitPressed();

private:
    void Form_Load();
    void ConnectEvents();
    void CentreOnScreen();
    void Shown();
    void CentreOnceFramed();
    void DrawTitlePictureForScreen();

    void ValueChosen(std::size_t step);
    void ReportTyped();
    void ShowFailure(const QString& message);
    QString DeliveredReport() const;
    void FocusWhatIsAwaited();

    // Whether the handler just put up a prompt: the instructions box then
    // shows it even when it reads as before, replacing what the user typed.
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

    // The instructions box is only rewritten when a prompt is put up, so
    // whatever the user typed there stays until then.
    std::string shownInstructions_;
    unsigned shownReportRevision_ = 0;
    bool centred_ = false;
    bool centredWithFrame_ = false;
    bool watchingScreen_ = false;
};

}  // namespace kolvane
