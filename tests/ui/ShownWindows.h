#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>
#include <memory>
#include <vector>

#include "tests/ui/TestSupport.h"
#include "ui/controls/ListView.h"

class FindWindow;
class Form1;
class Form2;
class QMenu;
class QWidget;
class Splash;
class SyncDialog;

// The program's own translation and Qt's for one shipped language,
// installed for as long as this lives, with the language's regional
// settings; English installs none.
class ShownLanguage {
public:
    explicit ShownLanguage(const QString& language);
    ~ShownLanguage();

private:
    std::vector<std::unique_ptr<QTranslator>> translators_;
};

// Every window a person meets, built in the language installed when it is
// made: the main window with its context menus, the task editor, Find,
// the sync set-up and the splash's check box. Each window is on the
// (offscreen) screen, so that its controls have their final sizes.
class ShownWindows {
public:
    ShownWindows();
    ~ShownWindows();

    std::vector<QWidget*> windows() const;
    std::vector<QMenu*> menus() const;

    FakeWorld world;
    std::unique_ptr<Form1> main;
    ListView editorList;
    std::unique_ptr<Form2> editor;
    std::unique_ptr<FindWindow> find;
    std::unique_ptr<SyncDialog> sync;
    std::unique_ptr<Splash> splash;
};
