// The same kinds of controls as the main window, with text in its font and
// twenty rows, and nothing of the program: what the toolkit itself costs
// for such a window, beside the bare one. Time it with
//
//   ./bench/startup.sh --baseline build/bench/widgets_window
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QTreeWidget>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Brindlemark"));
    window.setFixedSize(808, 386);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    window.setFont(font);

    (new QLabel(QStringLiteral("Categories:"), &window))->setGeometry(9, 9, 65, 15);
    (new QLabel(QStringLiteral("Task(s) for [X]:"), &window))->setGeometry(282, 9, 84, 15);
    (new QLabel(QStringLiteral("Temporary Scratch Pad:"), &window))->setGeometry(280, 269, 138, 15);

    auto* tree = new QTreeWidget(&window);
    tree->setGeometry(8, 30, 264, 250);
    tree->setHeaderHidden(true);
    for (const char* name : {"Work", "Home", "Other"})
        tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromLatin1(name)}));

    auto* list = new QTreeView(&window);
    list->setGeometry(280, 30, 456, 169);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    auto* model = new QStandardItemModel(20, 6, &window);
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 6; ++column)
            model->setItem(row, column, new QStandardItem(QStringLiteral("Task %1").arg(row)));
    list->setModel(model);

    (new QPlainTextEdit(&window))->setGeometry(279, 289, 521, 91);

    const char* captions[] = {"Move Up", "Move Down", "Add Task", "Edit Task", "Delete  Task", "Clear All Tasks",
        "Add To Do Category", "Add To Do Subcategory", "Delete Selected Category (or Sub)"};
    int at = 0;
    for (const char* caption : captions) {
        (new QPushButton(QString::fromLatin1(caption), &window))->setGeometry(8 + (at % 3) * 100, 288 + (at / 3) * 27, 95, 26);
        ++at;
    }
    window.show();
    return app.exec();
}
