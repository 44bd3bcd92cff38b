/*
 * Asks who a sheet is for, which extras it carries and what paper it uses, opening with the
 * answers last saved in the settings under the sheet/ keys. The constructor reads each setting
 * into its widget, and Options and Paper read the widgets back as they stand. Remember writes them
 * to the same keys, so the next dialog opens the same way; the dialog never calls Remember itself.
 * The paper is kept apart from SheetOptions.
 */
#include "sector/SheetOptionsDialog.h"

#include "sheet/SheetPdf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

namespace kolvane {
namespace {

const QString kHandout = QStringLiteral("sheet/handout");
const QString kExplanations = QStringLiteral("sheet/explanations");
const QString kHistograms = QStringLiteral("sheet/histograms");
const QString kChart = QStringLiteral("sheet/chart");
const QString kPaper = QStringLiteral("sheet/paper");

// Each extra is off when its setting has never been saved.
QCheckBox* Box(const QString& text, const QString& name, const QString& setting, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(QSettings().value(setting, false).toBool());
    return box;
}

}  // namespace

SheetOptionsDialog::SheetOptionsDialog(const QString& actionName, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("sheetOptions"));
    setWindowTitle(QStringLiteral("Economy Sheet"));
    auto* layout = new QVBoxLayout(this);

    auto* kind = new QGroupBox(QStringLiteral("Who the sheet is for"), this);
    auto* kindLayout = new QVBoxLayout(kind);
    referee_ = new QRadioButton(QStringLiteral("The &referee: with the seed and every world's dice"), kind);
    referee_->setObjectName(QStringLiteral("refereeSheet"));
    handout_ = new QRadioButton(QStringLiteral("The &players: a handout without dice"), kind);
    handout_->setObjectName(QStringLiteral("handout"));
    kindLayout->addWidget(referee_);
    kindLayout->addWidget(handout_);
    (QSettings().value(kHandout, false).toBool() ? handout_ : referee_)->setChecked(true);
    layout->addWidget(kind);

    auto* content = new QGroupBox(QStringLiteral("Besides the table of worlds and their reports"), this);
    auto* contentLayout = new QVBoxLayout(content);
    explanations_ = Box(QStringLiteral("&Explain how each figure was made"), QStringLiteral("explanations"),
                        kExplanations, content);
    histograms_ = Box(QStringLiteral("Each world's &histogram"), QStringLiteral("histograms"), kHistograms, content);
    chart_ =
        Box(QStringLiteral("A &bar chart of every world's product"), QStringLiteral("productChart"), kChart, content);
    contentLayout->addWidget(explanations_);
    contentLayout->addWidget(histograms_);
    contentLayout->addWidget(chart_);
    layout->addWidget(content);

    auto* form = new QFormLayout;
    paper_ = new QComboBox(this);
    paper_->setObjectName(QStringLiteral("paper"));
    paper_->setAccessibleName(QStringLiteral("Paper"));
    paper_->addItem(QStringLiteral("A4"), static_cast<int>(QPageSize::A4));
    paper_->addItem(QStringLiteral("US Letter"), static_cast<int>(QPageSize::Letter));
    // With no saved paper, the locale's paper is the default. A stored size that is not in the
    // list makes findData return -1, and the max turns that into index 0, A4.
    const int paper = QSettings().value(kPaper, static_cast<int>(LocalePaper())).toInt();
    paper_->setCurrentIndex(std::max(0, paper_->findData(paper)));
    form->addRow(QStringLiteral("Paper &size:"), paper_);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The OK button takes the name of the action that opened the dialog, so one dialog can serve
    // different actions.
    buttons->button(QDialogButtonBox::Ok)->setText(actionName);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // handout_ emits toggled both when it is checked and when it is unchecked, so one connection
    // follows either choice. FollowKind also runs once now, for the saved choice.
    connect(handout_, &QRadioButton::toggled, this, &SheetOptionsDialog::FollowKind);
    FollowKind();
}

void SheetOptionsDialog::FollowKind() {
    // Players see no dice, so no steps behind the figures either.
    explanations_->setEnabled(!handout_->isChecked());
}

SheetOptions SheetOptionsDialog::Options() const {
    SheetOptions options;
    options.kind = handout_->isChecked() ? SheetKind::Handout : SheetKind::Referee;
    options.explanations = explanations_->isChecked();
    options.histograms = histograms_->isChecked();
    options.productChart = chart_->isChecked();
    return options;
}

QPageSize::PageSizeId SheetOptionsDialog::Paper() const {
    return static_cast<QPageSize::PageSizeId>(paper_->currentData().toInt());
}

void SheetOptionsDialog::Remember() const {
    QSettings settings;
    settings.setValue(kHandout, handout_->isChecked());
    settings.setValue(kExplanations, explanations_->isChecked());
    settings.setValue(kHistograms, histograms_->isChecked());
    settings.setValue(kChart, chart_->isChecked());
    // The paper is stored as its page size number, the same form the constructor looks for with
    // findData.
    settings.setValue(kPaper, paper_->currentData());
}

}  // namespace kolvane
