// Texts as each language says them, beyond their fit: a day in German has
// its point after the number, and a menu entry reads as what it does.
#include <QAction>
#include <QTest>

#include "tests/ui/Form1Fixture.h"
#include "tests/ui/ShownWindows.h"
#include "tests/ui/Widgets.h"

class SpokenTexts : public Form1Test {};

TEST_F(SpokenTexts, TheNextDueDayAndEveryReadAsTheLanguageSaysThem)
{
    const struct {
        const char* language;
        const char* nextDue;
        const char* every;
    } cases[] = {
        {"en", "Next due 17 Dec 2026", "Every..."},
        {"de", "Nächste Fälligkeit: 17. Dez. 2026", "Intervall …"},
        {"fr", "Prochaine échéance : 17 déc. 2026", "Tous les..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const ShownLanguage language(QString::fromLatin1(c.language));
        world.prompts.messages.clear();
        world.clock.current = QDateTime(QDate(2026, 12, 10), QTime(9, 0));
        world.store.SaveSetting("Date Format", "M/d/yyyy");
        world.store.SaveSetting("1_Root_1", storedRows({{"Review", "Medium", "Work", "12/10/2026", "", ""}}));
        world.store.SaveSetting("1_Root_1 Repeats", "FREQ=WEEKLY");
        Form1& f = start();
        ListView1(f)->select(1);
        QTest::keyClick(ListView1(f), Qt::Key_Space);
        ASSERT_EQ(world.prompts.messages.size(), 1u);
        EXPECT_EQ(world.prompts.messages[0].text.toStdString(), c.nextDue);
        EXPECT_EQ(f.findChild<QAction*>("actRepeatEvery")->text().toStdString(), c.every);
        form.reset();
    }
}
