// The toolkit's own floor for a start: one empty window of the main
// window's size and title, nothing else. The start-up benchmark compares
// Brindlemark with it.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Brindlemark"));
    window.setFixedSize(808, 386);
    window.show();
    return app.exec();
}
