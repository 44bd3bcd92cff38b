/*
 * Shows a ChoiceQuestion as a modal list dialog. The constructor lays out the question, its detail
 * when present, a labelled list of the options, and OK and Cancel. AskChoice runs the dialog and
 * turns the list's current row into the answer. OK, Enter and a double click all end in
 * QDialog::accept, after which Chosen reads the current row.
 */
#include "sector/ChoiceDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kolvane {

ChoiceDialog::ChoiceDialog(const ChoiceQuestion& question, QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
    setObjectName(question.objectName);
    setWindowTitle(question.title);
    setAccessibleName(question.title);
    // The detail, when present, joins the text after a space.
    setAccessibleDescription(question.detail.isEmpty() ? question.text
                                                       : question.text + QLatin1Char(' ') + question.detail);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(question.text, this);
    text->setWordWrap(true);
    layout->addWidget(text);
    if (!question.detail.isEmpty()) {
        auto* detail = new QLabel(question.detail, this);
        detail->setObjectName(QStringLiteral("detail"));
        detail->setWordWrap(true);
        // The detail can be selected with the mouse, for example to copy it.
        detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(detail);
    }
    auto* label = new QLabel(question.listLabel, this);
    // The buddy lets the mnemonic in listLabel move focus to the list.
    label->setBuddy(list_);
    layout->addWidget(label);
    list_->setObjectName(QStringLiteral("choices"));
    list_->setAccessibleName(question.listName);
    list_->addItems(question.options);
    list_->setCurrentRow(question.preselected);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("&Open"));
    // As the default button, Open answers Enter.
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click takes an option as Enter does.
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
    // Focus starts in the list, so the arrows move through the options at once.
    list_->setFocus(Qt::OtherFocusReason);
}

int ChoiceDialog::Chosen() const {
    return list_->currentRow();
}

std::optional<int> AskChoice(QWidget* parent, const ChoiceQuestion& question) {
    ChoiceDialog dialog(question, parent);
    // A negative row, with no option current, counts as no answer, just like Cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen() < 0) return std::nullopt;
    return dialog.Chosen();
}

}  // namespace kolvane
