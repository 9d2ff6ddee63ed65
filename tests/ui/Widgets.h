/*
 * Looks up the main and editor windows' controls by object name for the UI tests. The control
 * template searches the window's children for one of the requested type and name, and throws when
 * none matches, so a renamed or retyped control ends the test with a clear message rather than a
 * null pointer. The macro stamps out one inline accessor per control, named exactly like the
 * object. The window parameter's type lets the same name, such as Text1 or pointer, resolve on
 * either window.
 */
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

#include "shell/SkinFramework.h"
#include "shell/cSysTray.h"
#include "ui/controls/DatePicker.h"
#include "ui/controls/ListView.h"
#include "ui/controls/MousePointer.h"
#include "ui/controls/PushButton.h"
#include "ui/controls/TreeView.h"
#include "ui/editor/Form2.h"
#include "ui/main/Form1.h"

// The windows' controls, found by their object names as a skin or a
// person finds them. A missing control stops the test.
template <class Control>
Control* control(const QObject& window, const char* name)
{
    // findChild searches recursively by default, so a control nested inside a frame or group is
    // found as well.
    auto* found = window.findChild<Control*>(QLatin1String(name));
    if (!found)
        throw std::logic_error(std::string("no control named ") + name);
    return found;
}

// #Name turns the accessor's name into the object name it looks up, so the two cannot drift apart.
#define BRINDLEMARK_CONTROL(Window, Type, Name) \
    inline Type* Name(const Window& window) { return control<Type>(window, #Name); }

BRINDLEMARK_CONTROL(Form1, TreeView, tvFolders)
BRINDLEMARK_CONTROL(Form1, ListView, ListView1)
BRINDLEMARK_CONTROL(Form1, QLabel, Label1)
BRINDLEMARK_CONTROL(Form1, QLabel, Label2)
BRINDLEMARK_CONTROL(Form1, QLabel, Label3)
BRINDLEMARK_CONTROL(Form1, QPlainTextEdit, Text1)
BRINDLEMARK_CONTROL(Form1, PushButton, PushButton1)
BRINDLEMARK_CONTROL(Form1, PushButton, PushButton2)
BRINDLEMARK_CONTROL(Form1, PushButton, PushButton3)
BRINDLEMARK_CONTROL(Form1, PushButton, PushButton4)
BRINDLEMARK_CONTROL(Form1, PushButton, PushButton5)
BRINDLEMARK_CONTROL(Form1, PushButton, PushButton6)
BRINDLEMARK_CONTROL(Form1, PushButton, PushButton7)
BRINDLEMARK_CONTROL(Form1, PushButton, PushButton8)
BRINDLEMARK_CONTROL(Form1, PushButton, PushButton9)
BRINDLEMARK_CONTROL(Form1, MousePointer, pointer)
BRINDLEMARK_CONTROL(Form1, SkinFramework, SkinFramework1)
BRINDLEMARK_CONTROL(Form1, cSysTray, cSysTray1)

BRINDLEMARK_CONTROL(Form2, QLineEdit, Text1)
BRINDLEMARK_CONTROL(Form2, QComboBox, Combo1)
BRINDLEMARK_CONTROL(Form2, QComboBox, Combo2)
BRINDLEMARK_CONTROL(Form2, PushButton, PushButton8)
BRINDLEMARK_CONTROL(Form2, PushButton, PushButton1)
BRINDLEMARK_CONTROL(Form2, QCheckBox, Check2)
BRINDLEMARK_CONTROL(Form2, QCheckBox, Check3)
BRINDLEMARK_CONTROL(Form2, DatePicker, DTPicker1)
BRINDLEMARK_CONTROL(Form2, QLabel, lblStatus)
BRINDLEMARK_CONTROL(Form2, QPlainTextEdit, Text2)
BRINDLEMARK_CONTROL(Form2, PushButton, PushButton5)
BRINDLEMARK_CONTROL(Form2, PushButton, PushButton4)
BRINDLEMARK_CONTROL(Form2, MousePointer, pointer)

#undef BRINDLEMARK_CONTROL
