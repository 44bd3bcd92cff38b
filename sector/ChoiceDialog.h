#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class QListWidget;

namespace kolvane {

// A question whose answer is one of a few named options, as the window
// asks how a file is to be read: which sheet, which separator, which
// encoding.
struct ChoiceQuestion {
    QString objectName;  // for the tests and the accessibility tree
    QString title;
    QString text;       // what is asked, naming the file
    QString detail;     // why it is asked, if the reader said; may be empty
    QString listLabel;  // the list's label, with its mnemonic ("&Sheets:")
    QString listName;   // the list's accessible name ("Sheets")
    QStringList options;
    int preselected = 0;
};

// The question as a dialog of a list and OK and Cancel, used from the
// keyboard alone: the arrows move in the list, Enter takes the option
// chosen, Esc cancels.
class ChoiceDialog final : public QDialog {
    Q_OBJECT

public:
    ChoiceDialog(const ChoiceQuestion& question, QWidget* parent);
    int Chosen() const;

private:
    QListWidget* list_;
};

// Asks the question; the option chosen, or nothing when the user cancelled.
std::optional<int> AskChoice(QWidget* parent, const ChoiceQuestion& question);

}  // namespace kolvane
