#pragma once

class QCoreApplication;

// Shows the program in the language of the system locale, German or
// French, with Qt's own texts (the buttons of message boxes) to match.
// Stored values are never translated: only what is shown.
void loadTranslations(QCoreApplication& app);
