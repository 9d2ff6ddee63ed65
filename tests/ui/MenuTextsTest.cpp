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
    // Actions are read in the menu's own order, so the list comes out top to bottom as the menu
    // shows it.
    QStringList out;
    for (const QAction* action : menu.actions()) {
        // A hidden action is left out, just as a person never sees it. The Repeat submenu's
        // "Repeats (set elsewhere)" appears in the English row only because that action is visible
        // at the moment the list is read.
        if (!action->isVisible())
            continue;
        // A separator becomes "-" so that a separator which moves, or one that is missing or
        // extra, fails the comparison like any wrong entry.
        if (action->isSeparator()) {
            out << QStringLiteral("-");
            continue;
        }
        // NativeText writes the key in the names of the language in force, so the same
        // Ctrl+Shift+M reads "Strg+Umschalt+M" in German and "Ctrl+Maj+M" in French.
        const QString key = action->shortcut().toString(QKeySequence::NativeText);
        // An action with no shortcut is only its text, with no trailing tab: "Clear All Tasks",
        // not "Clear All Tasks\t".
        out << (key.isEmpty() ? action->text() : action->text() + QLatin1Char('\t') + key);
    }
    return out;
}

// One row of expected texts per language, each list in the form entries() produces: the task
// list's menu, the category tree's menu, the Sort Tasks submenu and the Repeat submenu.
struct MenuTexts {
    // The language code is given to ShownLanguage and also names the test instance.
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
    // The language is declared before the windows, so it is destroyed after them, because locals
    // are destroyed in reverse order.
    const ShownLanguage language(QString::fromLatin1(expected.language));
    const ShownWindows shown;
    // The helper finds a menu among the main window's children by its object name and returns what
    // entries() reads from it.
    const auto menu = [&](const char* name) { return entries(*shown.main->findChild<QMenu*>(QLatin1String(name))); };
    // Shown as they are when they open.
    for (const char* name : {"sortTasksMenu", "repeatMenu"})
        emit shown.main->findChild<QMenu*>(QLatin1String(name))->aboutToShow();

    // Whole lists are compared, so an entry that is out of place, missing or extra fails the
    // check, and so does a key named differently for the language.
    EXPECT_EQ(menu("ListView1Menu"), expected.list);
    EXPECT_EQ(menu("tvFoldersMenu"), expected.tree);
    EXPECT_EQ(menu("sortTasksMenu"), expected.sort);
    EXPECT_EQ(menu("repeatMenu"), expected.repeat);
}

// Entries are compared exactly, so the ellipsis character and the space before it both count, for
// example German "Suchen …" against French "Rechercher…".
const MenuTexts Languages[] = {
    {"en",
        {"Add Task\tCtrl+N", "Edit Task\tEnter; F2", "Delete Task\tDel", "Move Up\tAlt+Up", "Move Down\tAlt+Down", "Clear All Tasks", "Mark Done\tSpace", "-", "Move to Category\tCtrl+Shift+M", "Sort Tasks", "Repeat", "Hide Done Tasks\tCtrl+H", "-", "Undo\tCtrl+Z", "Redo\tCtrl+Shift+Z", "-", "Find...\tCtrl+F", "Export...", "Import...", "Sync...", "-", "About Brindlemark\tF1"},
        {"Add To Do Category\tCtrl+Shift+N", "Add To Do Subcategory\tCtrl+Alt+N", "Delete Selected Category (or Sub)\tShift+Del", "-", "Undo\tCtrl+Z", "Redo\tCtrl+Shift+Z"},
        {"Due Date", "Priority", "Text", "Type"},
        {"None", "Daily", "Weekly", "Monthly", "Yearly", "Every...", "Repeats (set elsewhere)"}},
    {"de",
        {"Aufgabe hinzufügen\tStrg+N", "Aufgabe bearbeiten\tEnter; F2", "Aufgabe löschen\tEntf", "Nach oben\tAlt+Hoch", "Nach unten\tAlt+Herunter", "Alle Aufgaben löschen", "Als erledigt markieren\tLeertaste", "-", "In Kategorie verschieben\tStrg+Umschalt+M", "Aufgaben sortieren", "Wiederholung", "Erledigte Aufgaben ausblenden\tStrg+H", "-", "Rückgängig\tStrg+Z", "Wiederholen\tStrg+Umschalt+Z", "-", "Suchen …\tStrg+F", "Exportieren …", "Importieren …", "Synchronisieren …", "-", "Über Brindlemark\tF1"},
        {"Kategorie hinzufügen\tStrg+Umschalt+N", "Unterkategorie hinzufügen\tStrg+Alt+N", "Gewählte (Unter-)Kategorie löschen\tUmschalt+Entf", "-", "Rückgängig\tStrg+Z", "Wiederholen\tStrg+Umschalt+Z"},
        {"Fällig am", "Priorität", "Text", "Art"},
        {"Nie", "Täglich", "Wöchentlich", "Monatlich", "Jährlich", "Intervall …", "Wiederholt sich (anderswo festgelegt)"}},
    {"fr",
        {"Ajouter une tâche\tCtrl+N", "Modifier la tâche\tEntrée; F2", "Supprimer la tâche\tSuppr", "Vers le haut\tAlt+Haut", "Vers le bas\tAlt+Bas", "Supprimer toutes les tâches", "Marquer comme faite\tEspace", "-", "Déplacer vers la catégorie\tCtrl+Maj+M", "Trier les tâches", "Répéter", "Masquer les tâches terminées\tCtrl+H", "-", "Annuler\tCtrl+Z", "Rétablir\tCtrl+Maj+Z", "-", "Rechercher…\tCtrl+F", "Exporter…", "Importer…", "Synchroniser…", "-", "À propos de Brindlemark\tF1"},
        {"Ajouter une catégorie\tCtrl+Maj+N", "Ajouter une sous-catégorie\tCtrl+Alt+N", "Supprimer la (sous-)catégorie choisie\tMaj+Suppr", "-", "Annuler\tCtrl+Z", "Rétablir\tCtrl+Maj+Z"},
        {"Échéance", "Priorité", "Texte", "Type"},
        {"Jamais", "Tous les jours", "Toutes les semaines", "Tous les mois", "Tous les ans", "Tous les...",
            "Se répète (réglé ailleurs)"}},
};

// The name generator returns the language code, so each instance is reported under "en", "de" or
// "fr". The code must therefore be a valid test name.
INSTANTIATE_TEST_SUITE_P(Languages, MenuTextsTest, testing::ValuesIn(Languages),
    [](const testing::TestParamInfo<MenuTexts>& menus) { return std::string(menus.param.language); });

}  // namespace
