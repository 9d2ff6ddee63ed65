// Every text the windows show goes through the translation: with a
// translator that marks whatever it is asked for, a text without the mark
// was put on the screen without tr(). Run by translations.complete.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTranslator>

#include "tests/ui/ShownWindows.h"
#include "ui/seams/WindowKit.h"

namespace {

const QString Mark = QStringLiteral("\u27E6");

class MarkingTranslator : public QTranslator {
public:
    QString translate(const char*, const char* source, const char*, int) const override
    {
        return Mark + QString::fromUtf8(source);
    }
    bool isEmpty() const override { return false; }
};

struct Shown {
    QString where;
    QString text;
};

void add(std::vector<Shown>& out, const QString& where, const QString& text)
{
    // Only words are translated; the product name never is.
    if (text.isEmpty() || text == ProductName || !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
        return;
    out.push_back({where, text});
}

void addAction(std::vector<Shown>& out, const QString& where, const QAction& action)
{
    if (action.isSeparator())
        return;
    const QString at = where + QLatin1String(" action ") + action.objectName();
    add(out, at, action.text());
    add(out, at + QLatin1String(" tip"), action.toolTip());
    add(out, at + QLatin1String(" status tip"), action.statusTip());
}

// What a person reads or hears of the control: captions, titles, hints,
// tips, column headings, and the names and descriptions screen readers say.
void addControl(std::vector<Shown>& out, const QWidget& w)
{
    const QString at = w.window()->objectName() + QLatin1Char('.') + w.objectName() + QLatin1String(" (")
        + QLatin1String(w.metaObject()->className()) + QLatin1Char(')');
    if (w.isWindow())
        add(out, at + QLatin1String(" title"), w.windowTitle());
    add(out, at + QLatin1String(" tip"), w.toolTip());
    add(out, at + QLatin1String(" status tip"), w.statusTip());
    add(out, at + QLatin1String(" what's this"), w.whatsThis());
    add(out, at + QLatin1String(" accessible name"), w.accessibleName());
    add(out, at + QLatin1String(" accessible description"), w.accessibleDescription());
    if (auto* label = qobject_cast<const QLabel*>(&w))
        add(out, at, label->text());
    if (auto* button = qobject_cast<const QAbstractButton*>(&w))
        add(out, at, button->text());
    if (auto* box = qobject_cast<const QGroupBox*>(&w))
        add(out, at, box->title());
    if (auto* line = qobject_cast<const QLineEdit*>(&w))
        add(out, at + QLatin1String(" hint"), line->placeholderText());
    if (auto* field = qobject_cast<const QPlainTextEdit*>(&w))
        add(out, at + QLatin1String(" hint"), field->placeholderText());
    if (auto* view = qobject_cast<const QAbstractItemView*>(&w); view && view->model())
        for (int column = 0; column < view->model()->columnCount(); ++column)
            add(out, at + QLatin1String(" column ") + QString::number(column),
                view->model()->headerData(column, Qt::Horizontal).toString());
    for (const QAction* action : w.actions())
        addAction(out, at, *action);
}

TEST(ShownTexts, EveryShownTextGoesThroughTheTranslation)
{
    // GIVEN a translation that marks every text it is asked for
    MarkingTranslator marking;
    QCoreApplication::installTranslator(&marking);

    // WHEN every window is built, and each text shown is gathered
    std::vector<Shown> texts;
    {
        const ShownWindows shown;
        for (QWidget* window : shown.windows()) {
            addControl(texts, *window);
            for (const QWidget* w : window->findChildren<QWidget*>())
                addControl(texts, *w);
        }
        for (const QMenu* menu : shown.menus()) {
            add(texts, menu->objectName() + QLatin1String(" title"), menu->title());
            for (const QAction* action : menu->actions())
                addAction(texts, menu->objectName(), *action);
        }
    }
    QCoreApplication::removeTranslator(&marking);

    // THEN each one came through the translation
    ASSERT_FALSE(texts.empty());
    for (const Shown& shown : texts)
        EXPECT_TRUE(shown.text.contains(Mark)) << shown.where.toStdString() << " shows \"" << shown.text.toStdString()
                                               << "\" without tr()";
}

}  // namespace
