#include "tests/ui/ShownWindows.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <stdexcept>

#include "core/TaskListFormat.h"
#include "shell/Splash.h"
#include "ui/editor/Form2.h"
#include "ui/main/FindWindow.h"
#include "ui/main/Form1.h"
#include "ui/main/SyncDialog.h"

ShownLanguage::ShownLanguage(const QString& language)
{
    if (language == QLatin1String("en"))
        return;
    const QString places[][2] = {{QStringLiteral(BRINDLEMARK_QM_DIR), QStringLiteral("brindlemark_")},
        {QLibraryInfo::path(QLibraryInfo::TranslationsPath), QStringLiteral("qtbase_")}};
    for (const auto& [folder, prefix] : places) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(prefix + language, folder))
            throw std::runtime_error(("no translation " + prefix + language + " in " + folder).toStdString());
        QCoreApplication::installTranslator(translator.get());
        translators_.push_back(std::move(translator));
    }
    QLocale::setDefault(QLocale(language));
}

ShownLanguage::~ShownLanguage()
{
    for (const auto& translator : translators_)
        QCoreApplication::removeTranslator(translator.get());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

ShownWindows::ShownWindows()
{
    // A category with tasks, so that the list, its headings and Find's
    // results show what they show in use.
    world.store.SaveSetting("1_Root_1",
        brindlemark::joinTaskList({{"Ring the plumber", "High", "Work", "12/11/2026", "about the boiler", ""},
            {"Pay the rent", "High", "Home", "12/31/2026", "", "Done"}}));
    // A rule set elsewhere and a hidden done task show the longest texts
    // of the Repeat menu and of the list's label.
    world.store.SaveSetting("Date Format", "M/d/yyyy");
    world.store.SaveSetting("1_Root_1 Repeats", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1\nFREQ=MONTHLY");
    world.store.SaveSetting("Hide Done", "1");
    world.store.SaveSetting("ShowAgain", "1");
    main = std::make_unique<Form1>(world.context);
    main->Form_Load();
    main->show();

    for (const char* header : {"Task", "Priority", "Type", "Due Date", "Notes", "Done"})
        editorList.addColumn(header);
    editor = std::make_unique<Form2>(world.context, editorList.rows(), [] { return 0; }, [](int) {});
    editor->Form_Load();
    // The due date's status shows only with a due date.
    editor->findChild<QCheckBox*>(QStringLiteral("Check2"))->setChecked(true);
    editor->show();

    find = std::make_unique<FindWindow>(world.context);
    find->open(QStringLiteral("M/d/yyyy"));
    // Results with a done task, whose mark is a longer word in German.
    find->findChild<QLineEdit*>(QStringLiteral("findText"))->setText(QStringLiteral("e"));

    sync = std::make_unique<SyncDialog>();
    sync->show();

    splash = std::make_unique<Splash>(world.context);
    splash->show();
}

ShownWindows::~ShownWindows() = default;

std::vector<QWidget*> ShownWindows::windows() const
{
    return {main.get(), editor.get(), find.get(), sync.get(), splash.get()};
}

std::vector<QMenu*> ShownWindows::menus() const
{
    std::vector<QMenu*> menus{main->findChild<QMenu*>(QStringLiteral("ListView1Menu")),
        main->findChild<QMenu*>(QStringLiteral("tvFoldersMenu"))};
    // The list's submenus, filled as they are when they open; Move to
    // Category's entries are the categories' own names.
    for (const char* name : {"sortTasksMenu", "repeatMenu"}) {
        auto* submenu = main->findChild<QMenu*>(QLatin1String(name));
        emit submenu->aboutToShow();
        menus.push_back(submenu);
    }
    return menus;
}
