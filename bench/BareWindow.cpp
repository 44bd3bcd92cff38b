// The yardstick for the window's start-up: a bare Qt window of the same size
// showing one label and one button, nothing else.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(543, 303);
    QLabel label(QStringLiteral("Welcome to the Orbilon Kolvane."), &window);
    label.setGeometry(8, 8, 300, 20);
    QPushButton button(QStringLiteral("New Economy"), &window);
    button.setGeometry(8, 248, 105, 17);
    window.show();
    return QApplication::exec();
}
