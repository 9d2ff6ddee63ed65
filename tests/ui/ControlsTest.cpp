/*
 * Checks the controls and helpers the form is built on, each on its own. TreeView keeps nodes by
 * key in insertion order with 1-based positions. ListView rows count from 1, and ListView keeps a
 * row selected while it has rows. TaskListModel reads stored task records only when asked.
 * buttonArrow must match the style's own arrows. RegionalDate writes and reads dates per locale or
 * per format.
 */
#include <QApplication>
#include <QLocale>
#include <QStyle>
#include <memory>

#include "core/AppError.h"
#include "tests/ui/TestSupport.h"
#include "ui/controls/ListView.h"
#include "ui/controls/TreeView.h"
#include "ui/seams/Pictures.h"
#include "ui/seams/RegionalDate.h"

using brindlemark::AppError;

namespace {

// Lists every node by 1-based position as text|key|parent key, with an empty parent for a
// top-level node.
QStringList collection(const TreeView& tree)
{
    QStringList out;
    for (int i = 1; i <= tree.count(); ++i) {
        const auto* node = tree.item(i);
        out << TreeView::text(node) + "|" + TreeView::key(node) + "|"
                + (node->parent() ? TreeView::key(node->parent()) : QString());
    }
    return out;
}

}  // namespace

TEST(TreeView, KeepsNodesInTheOrderTheyWereAdded)
{
    TreeView tree;
    tree.add("1_Root_1", "Work");
    tree.add("1_Root_2", "Home");
    tree.add("1_Root_3", "Other");
    // Calls is added after Other, so it comes last in the collection even though it sits under
    // Work.
    tree.addChild("1_Root_1", "2_Sublist_4", "Calls");

    EXPECT_EQ(collection(tree),
        (QStringList{"Work|1_Root_1|", "Home|1_Root_2|", "Other|1_Root_3|", "Calls|2_Sublist_4|1_Root_1"}));
    // On screen the child sits under Work, before Home.
    EXPECT_EQ(tree.topLevelItem(0)->child(0)->text(0), "Calls");
    // indexOf gives the 1-based collection position, not the place on screen.
    EXPECT_EQ(tree.indexOf(tree.find("2_Sublist_4")), 4);
}

TEST(TreeView, RemovingANodeTakesItsWholeSubtree)
{
    TreeView tree;
    tree.add("1_Root_1", "Work");
    tree.addChild("1_Root_1", "2_Sublist_2", "A");
    tree.add("1_Root_3", "Home");
    // B is added under A after Home, so removing Work must still reach it through A.
    tree.addChild("2_Sublist_2", "3_Sublist_4", "B");
    tree.addChild("1_Root_3", "2_Sublist_5", "C");

    // remove takes a 1-based collection position.
    tree.remove(1);
    EXPECT_EQ(collection(tree), (QStringList{"Home|1_Root_3|", "C|2_Sublist_5|1_Root_3"}));
    EXPECT_EQ(tree.find("3_Sublist_4"), nullptr);
    // The removed keys can be used again.
    EXPECT_NO_THROW(tree.add("1_Root_1", "Work again"));
}

TEST(TreeView, RejectsRepeatedKeysMissingParentsAndBadPositions)
{
    TreeView tree;
    tree.add("1_Root_1", "Work");
    EXPECT_THROW(tree.add("1_Root_1", "Again"), AppError);
    EXPECT_THROW(tree.addChild("1_Root_9", "2_Sublist_2", "Orphan"), AppError);
    // A node may not be its own parent, since its key would then repeat.
    EXPECT_THROW(tree.addChild("1_Root_1", "1_Root_1", "Self"), AppError);
    // Positions run from 1 to count, so 0 and 2 both fail.
    EXPECT_THROW(tree.item(0), AppError);
    EXPECT_THROW(tree.item(2), AppError);
    EXPECT_THROW(tree.remove(2), AppError);
    EXPECT_EQ(tree.count(), 1);
    // Nothing is selected after add, and key() of that empty selection throws.
    EXPECT_THROW(TreeView::key(tree.selectedItem()), AppError);
}

TEST(ListView, RowsCountFromOneAndFailOutsideTheList)
{
    ListView list;
    for (const char* h : {"Task", "Priority", "Type", "Due Date", "Notes", "Done"})
        list.addColumn(h);
    // add returns the new row's 1-based index.
    EXPECT_EQ(list.add("a"), 1);
    EXPECT_EQ(list.add("c"), 2);
    list.insert(2, "b");
    list.insert(4, "d");  // count + 1 appends
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.rows().text(2), "b");
    EXPECT_EQ(list.rows().text(4), "d");
    // With four rows, 5 is the highest insert position, so 6 fails.
    EXPECT_THROW(list.insert(6, "x"), AppError);
    EXPECT_THROW(list.remove(0), AppError);
    // Row 5 is past the four rows. Subitem columns run from 0, the Task column, to 5, so column 6
    // fails.
    EXPECT_THROW(list.rows().subItem(5, 1), AppError);
    EXPECT_THROW(list.rows().subItem(1, 6), AppError);

    EXPECT_EQ(list.selectedIndex(), 0);  // adding rows selects none of them
    list.select(3);
    EXPECT_EQ(list.selectedIndex(), 3);
    // Removing a row above the selection shifts b into position 1.
    list.remove(1);
    EXPECT_EQ(list.rows().text(1), "b");
}

TEST(ListView, ARowIsAlwaysSelectedWhileThereAreRows)
{
    ListView list;
    for (const char* h : {"Task", "Priority", "Type", "Due Date", "Notes", "Done"})
        list.addColumn(h);
    EXPECT_EQ(list.selectedIndex(), 0);

    // Filled in one go: the first row.
    {
        // Once the Bulk goes out of scope, the first row is selected.
        ListView::Bulk bulk(list);
        for (const char* text : {"a", "b", "c", "d"})
            list.add(text);
    }
    EXPECT_EQ(list.selectedIndex(), 1);

    // Removing the selected row selects the one now in its place ...
    list.select(2);
    list.remove(2);
    EXPECT_EQ(list.selectedIndex(), 2);
    EXPECT_EQ(list.rows().text(2), "c");
    // ... or, for the last row, the new last row.
    list.select(3);
    list.remove(3);
    EXPECT_EQ(list.selectedIndex(), 2);
    // Removing another row keeps the selection on its row.
    list.remove(1);
    // The selected row c moves from 2 to 1, and the selection moves with it.
    EXPECT_EQ(list.selectedIndex(), 1);
    EXPECT_EQ(list.rows().text(1), "c");

    list.remove(1);
    // Removing the only row leaves no selection, shown as 0.
    EXPECT_EQ(list.selectedIndex(), 0);
    list.clear();
    EXPECT_EQ(list.selectedIndex(), 0);
}

TEST(ListView, DueDateCellCanBeColouredOnlyOnceWritten)
{
    ListView list;
    for (const char* h : {"Task", "Priority", "Type", "Due Date", "Notes", "Done"})
        list.addColumn(h);
    const int row = list.add("task");
    // Colouring fails while the Due Date subitem, column 3, is still unwritten.
    EXPECT_THROW(list.rows().setDueDateColor(row, Qt::red), AppError);
    list.rows().setSubItem(row, 3, "1/2/2027");
    list.rows().setDueDateColor(row, Qt::red);
    EXPECT_EQ(list.rows().dueDateColor(row), QColor(Qt::red));
    // The model's own indexes count from 0, so row 1 is model row 0.
    EXPECT_EQ(list.rows().data(list.rows().index(0, 3), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
}

// Writing them back is Form1::updateRegistry's, tested in StoringTest.
TEST(ListView, RowsListedAsStoredAreReadOnDemandAndAChangedRowLeavesItsStoredText)
{
    using namespace brindlemark;
    // One record with a seventh field, one with a letter of two bytes.
    auto text = std::make_shared<std::string>();
    // The second list adds a field past the six named ones, which must be kept as an extra field.
    appendTaskRecord(*text, {"Call Bob", "High", "Calls", "12/1/2026", "ask", ""}, {"kept"});
    appendTaskRecord(*text, {"Caf\xc3\xa9", "Low", "General", "", "", "Done"});
    const std::vector<std::string_view> records = splitTaskRecordViews(*text);
    TaskListModel model;
    for (int c = 0; c < TaskFieldCount; ++c)
        model.addColumn(QString::number(c));
    // The model shares ownership of the text, so the views into it stay valid while rows refer to
    // them.
    model.keepStoredText(text, records.size());
    model.appendStored(records[0], Qt::red);
    model.appendStored(records[1], QColor());

    // Unread rows give back their stored bytes; what a view asks for is read.
    EXPECT_EQ(model.storedRecord(1), records[0]);
    EXPECT_EQ(model.data(model.index(1, FieldTask), Qt::DisplayRole).toString(), QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(model.data(model.index(0, FieldDueDate), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(model.text(1), QStringLiteral("Call Bob"));
    EXPECT_EQ(model.extraFields(1), std::vector<std::string>{"kept"});
    EXPECT_EQ(model.subItem(2, FieldDone), QStringLiteral("Done"));

    // A changed row is written in its new form, the others as stored.
    model.setSubItem(2, FieldPriority, QStringLiteral("High"));
    // An edited row has no stored bytes left, and record() gives its fields as edited.
    EXPECT_FALSE(model.storedRecord(2));
    EXPECT_EQ(model.record(2)[FieldPriority], "High");

    // Clearing lets go of the text the rows referred to.
    model.clear();
    // Only the test's pointer remains, so the model has let go of its share.
    EXPECT_EQ(text.use_count(), 1);
}

TEST(Pictures, TheButtonArrowsAreTheStylesOwnAtEverySize)
{
    QStyle& style = *QApplication::style();
    // The style whose pictures the program reads itself.
    ASSERT_EQ(style.name(), QStringLiteral("fusion"));
    for (const auto arrow : {QStyle::SP_ArrowUp, QStyle::SP_ArrowDown}) {
        const QIcon ours = buttonArrow(style, arrow);
        const QIcon styles = style.standardIcon(arrow);
        // Several sizes are compared, so a match at one size cannot hide a mismatch at another.
        for (const int size : {16, 20, 32, 48, 128, 200})
            EXPECT_EQ(ours.pixmap(size).toImage(), styles.pixmap(size).toImage()) << arrow << " at " << size;
    }
    // Bytes that are not a picture give a null image instead of an error.
    EXPECT_TRUE(readPicture(QByteArray("not a picture"), "png").isNull());
}

TEST(RegionalDate, ADateWrittenReadsBackAsTheSameDayInAnyYear)
{
    const QLocale locales[] = {QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale::c()};
    const QDate days[] = {QDate(2026, 12, 10), QDate(2027, 1, 5), QDate(2099, 2, 28), QDate(1999, 12, 31),
        QDate(2031, 7, 4)};
    for (const QLocale& locale : locales)
        for (const QDate& day : days) {
            const QString text = RegionalDate::toText(day, locale);
            // The year is written with all its digits in every locale, so no century is lost on
            // reading back.
            EXPECT_TRUE(text.contains(QString::number(day.year()))) << text.toStdString();
            EXPECT_EQ(RegionalDate::fromText(text, locale), day) << text.toStdString();
        }
}

TEST(RegionalDate, ReadsOldTwoDigitYearsAndRejectsWhatIsNotADate)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(RegionalDate::toText(QDate(2027, 1, 5), us), "1/5/2027");
    // Two-digit years are placed in a century: 27 gives 2027 and 95 gives 1995.
    EXPECT_EQ(RegionalDate::fromText("1/5/27", us), QDate(2027, 1, 5));
    EXPECT_EQ(RegionalDate::fromText("1/5/95", us), QDate(1995, 1, 5));
    // A named month and the ISO form are read even though neither is the locale's numeric order.
    EXPECT_EQ(RegionalDate::fromText("10 Dec 2026", us), QDate(2026, 12, 10));
    EXPECT_EQ(RegionalDate::fromText("2027-01-05", us), QDate(2027, 1, 5));
    // Blank text, words, out-of-range numbers and a 30 February all give nullopt.
    for (const char* text : {"", "   ", "tomorrow", "13/45/2026", "2/30/2026"})
        EXPECT_EQ(RegionalDate::fromText(text, us), std::nullopt) << text;
}

// Numeric formats are read without the general parser; names still go
// through it. Both must give the day the general parser gives.
TEST(RegionalDate, AKeptFormatReadsNumericAndNamedDatesAlike)
{
    struct Case {
        const char* format;
        const char* text;
        std::optional<QDate> day;
    };
    const Case cases[] = {
        {"M/d/yyyy", "12/11/2026", QDate(2026, 12, 11)},
        {"M/d/yyyy", "1/5/27", QDate(2027, 1, 5)},
        {"dd.MM.yyyy", "05.01.2027", QDate(2027, 1, 5)},
        {"dd/MM/yyyy", "31/12/1999", QDate(1999, 12, 31)},
        {"yyyy-MM-dd", "2099-02-28", QDate(2099, 2, 28)},
        {"d MMM yyyy", "10 Dec 2026", QDate(2026, 12, 10)},
        {"dd.MM.yyyy", "31.02.2026", std::nullopt},
        {"M/d/yyyy", "12/11/2026x", std::nullopt},
        {"M/d/yyyy", "soon", std::nullopt},
    };
    for (const Case& c : cases) {
        // Numeric formats must reject trailing text and impossible days, and a named format must
        // give the same day as the others.
        EXPECT_EQ(RegionalDate::fromTextIn(c.text, c.format), c.day) << c.format << " " << c.text;
    }
    for (const char* format : {"M/d/yyyy", "dd.MM.yyyy", "yyyy-MM-dd", "d MMM yyyy"})
        for (const QDate day : {QDate(2026, 12, 10), QDate(2031, 7, 4), QDate(2000, 2, 29)})
            EXPECT_EQ(RegionalDate::fromTextIn(RegionalDate::toTextIn(day, format), format), day) << format;
}
