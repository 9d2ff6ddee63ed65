// The context menus read, in each shipped language, as a person sees them:
// every entry's text and the key it names, in order, and the Sort Tasks
// and Repeat submenus' entries.
#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include "tests/ui/ShownWindows.h"
#include "ui/main/Form1.h"

namespace {

// Each entry shown, "text" or "text\tkey"; a separator is "-".
QStringList entries(const QMenu& menu)
{
    QStringList out;
    for (const QAction* action : menu.actions()) {
        if (!action->isVisible())
            continue;
        if (action->isSeparator()) {
            out << QStringLiteral("-");
            continue;
        }
        const QString key = action->shortcut().toString(QKeySequence::NativeText);
        out << (key.isEmpty() ? action->text() : action->text() + QLatin1Char('\t') + key);
    }
    return out;
}

struct MenuTexts {
    const char* language;
    QStringList list;
    QStringList tree;
    QStringList sort;
    QStringList repeat;
};

class MenuTextsTest : public testing::TestWithParam<MenuTexts> {};

TEST_P(MenuTextsTest, EveryEntryReadsAsTranslated)
{
    const MenuTexts& expected = GetParam();
    const ShownLanguage language(QString::fromLatin1(expected.language));
    const ShownWindows shown;
    const auto menu = [&](const char* name) { return entries(*shown.main->findChild<QMenu*>(QLatin1String(name))); };
    // Shown as they are when they open.
    for (const char* name : {"sortTasksMenu", "repeatMenu"})
        emit shown.main->findChild<QMenu*>(QLatin1String(name))->aboutToShow();

    EXPECT_EQ(menu("ListView1Menu"), expected.list);
    EXPECT_EQ(menu("tvFoldersMenu"), expected.tree);
    EXPECT_EQ(menu("sortTasksMenu"), expected.sort);
    EXPECT_EQ(menu("repeatMenu"), expected.repeat);
}

const MenuTexts Languages[] = {
    {"en", {}, {}, {}, {}},
    {"de", {}, {}, {}, {}},
    {"fr", {}, {}, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Languages, MenuTextsTest, testing::ValuesIn(Languages),
    [](const testing::TestParamInfo<MenuTexts>& info) { return std::string(info.param.language); });

}  // namespace
