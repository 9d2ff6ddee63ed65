// The Find window and the file import of the main window.
#include "ui/main/Form1.h"

void Form1::openFind()
{
}

void Form1::openDueTasks()
{
}

void Form1::importFile(const QString&)
{
}
