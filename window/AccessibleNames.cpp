#include "window/AccessibleNames.h"

#include "window/FormDesign.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

namespace kolvane {
namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A plain widget shown as a window would be announced as a mere filler; the
// form is the program's window and says so, with its caption as its name.
QAccessibleInterface* FormAsWindow(const QString& className, QObject* object) {
    if (className != QLatin1String("kolvane::Form1") || !object->isWidgetType()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

void DescribeForAssistiveTechnology(const FormWidgets& widgets) {
    widgets.picture->setAccessibleName(ToQString(kWindowCaption));
    widgets.picture->setAccessibleDescription(QStringLiteral("Title picture"));
    widgets.report->setAccessibleName(QStringLiteral("Economy report"));
    widgets.report->setAccessibleDescription(
        QStringLiteral("The rolled economy; what is typed here is saved and printed with it."));
    widgets.instructions->setAccessibleName(QStringLiteral("Instructions"));
    widgets.instructions->setAccessibleDescription(QStringLiteral("What the window asks for next."));
    for (std::size_t step = 0; step < widgets.stepLists.size(); ++step) {
        // The heading above the list is a label of its own; the list carries its words.
        widgets.stepLists[step]->setAccessibleName(ToQString(DesignOf({Part::StepHeading, step}).caption));
        widgets.stepLists[step]->setAccessibleDescription(
            QStringLiteral("Choosing a value enters it at once and opens the next list."));
    }
    for (QCheckBox* box : widgets.tradeCodeBoxes) box->setAccessibleDescription(QStringLiteral("Trade code"));
    for (QCheckBox* box : widgets.starportBoxes) box->setAccessibleDescription(QStringLiteral("Starport type"));
}

AccessibleNaming::AccessibleNaming(const FormWidgets& widgets) : widgets_(widgets) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(FormAsWindow);
        return true;
    }();
    (void)factoryInstalled;
    QAccessible::installActivationObserver(this);
    accessibilityActiveChanged(QAccessible::isActive());
}

AccessibleNaming::~AccessibleNaming() {
    QAccessible::removeActivationObserver(this);
}

void AccessibleNaming::accessibilityActiveChanged(bool active) {
    if (!active || named_) return;
    named_ = true;
    DescribeForAssistiveTechnology(widgets_);
}

}  // namespace kolvane
