#include "ui/main/Form1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "core/AppError.h"
#include "core/DateText.h"
#include "core/StoreRules.h"
#include "core/TaskListFormat.h"
#include "core/TaskUids.h"
#include "core/TreeNodesFormat.h"
#include "core/Utf8.h"
#include "shell/Globals.h"
#include "shell/Main.h"
#include "shell/ProgramIcon.h"
#include "shell/SkinFramework.h"
#include "shell/Splash.h"
#include "shell/cSysTray.h"
#include "ui/controls/ListView.h"
#include "ui/controls/MousePointer.h"
#include "ui/controls/PushButton.h"
#include "ui/controls/ScratchPad.h"
#include "ui/controls/TreeView.h"
#include "ui/editor/Form2.h"
#include "ui/seams/Pictures.h"
#include "ui/seams/RegionalDate.h"
#include "ui/seams/Twips.h"
#include "ui/seams/WindowKit.h"
#include "ui/session/DueReminders.h"
#include "ui/session/History.h"
#include "ui/session/MainActions.h"
#include "ui/session/StoreSession.h"
#include "ui/session/WindowSync.h"

using namespace brindlemark;

namespace {

// The task list's columns, one per field of a task record. The notes and
// done columns are there, holding their texts, but one twip wide.
struct Column {
    const char* header;
    int widthTwips;
};
constexpr Column Columns[] = {{QT_TRANSLATE_NOOP("Form1", "Task"), 2200}, {QT_TRANSLATE_NOOP("Form1", "Priority"), 1200},
    {QT_TRANSLATE_NOOP("Form1", "Type"), 1200}, {QT_TRANSLATE_NOOP("Form1", "Due Date"), 1200},
    {QT_TRANSLATE_NOOP("Form1", "Notes"), 1}, {QT_TRANSLATE_NOOP("Form1", "Done"), 1}};
static_assert(std::size(Columns) == TaskFieldCount);

// How long the rest of the load step waits for a first frame that does not come.
constexpr int FirstFrameWaitMs = 1000;

// A message never lists more bad records than fit on a screen.
constexpr std::size_t MostProblemsListed = 20;

std::string_view field(const std::vector<std::string_view>& fields, std::size_t index)
{
    if (index >= fields.size())
        throw errors::indexOutOfRange();
    return fields[index];
}

// The due date read from a record, for a statement that goes on after the
// read failed: the failure is the type mismatch of the text.
QDate dueDate(const std::optional<QDate>& due, const std::vector<std::string_view>& fields)
{
    if (!due)
        throw errors::typeMismatch(std::string(fields.size() > FieldDueDate ? fields[FieldDueDate] : std::string_view()));
    return *due;
}

// The due date's colour for a record that every statement of the listing
// reads without a fault, the same colour they give it: all six fields, and
// a due date that is empty (no colour) or that the listing's first reader
// takes. Nothing for any other record, which the statements then read.
std::optional<QColor> dueDateColorOf(std::string_view record, const std::string& dateFormat, const QDate& today)
{
    const std::vector<std::string_view> fields = splitTaskFieldViews(record);
    if (fields.size() < TaskFieldCount)
        return std::nullopt;
    std::string_view due = fields[FieldDueDate];
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!due.empty() && blank(due.front()))
        due.remove_prefix(1);
    while (!due.empty() && blank(due.back()))
        due.remove_suffix(1);
    if (due.empty())
        return QColor();
    const auto date = readDate(due, dateFormat);
    if (!date)
        return std::nullopt;
    return QDate(date->year, date->month, date->day) < today ? QColor(Qt::red) : QColor(Qt::black);
}

}  // namespace

Form1::Form1(AppContext& context, QWidget* parent) : QWidget(parent), ctx_(context)
{
    setObjectName(QStringLiteral("Form1"));
    // A fixed single border with a minimise box and no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips(12120), twips(5790));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setFont(windowFont());

    Label3 = place(new QLabel(tr("Categories:"), this), "Label3", twipsRect(135, 135, 975, 225));
    Label1 = place(new QLabel(tr("Task(s) for [X]:"), this), "Label1", twipsRect(4230, 135, 1260, 225));
    tvFolders = place(new TreeView(this), "tvFolders", twipsRect(120, 450, 3960, 3750));
    ListView1 = place(new ListView(this), "ListView1", twipsRect(4200, 450, 6840, 2535));
    PushButton5 = place(new PushButton(tr("Move Up"), this), "PushButton5", twipsRect(11145, 450, 855, 1200));
    PushButton6 = place(new PushButton(tr("Move Down"), this), "PushButton6", twipsRect(11145, 1770, 855, 1200));
    PushButton8 = place(new PushButton(tr("Add Task"), this), "PushButton8", twipsRect(4200, 3080, 3840, 405));
    PushButton1 = place(new PushButton(tr("Edit Task"), this), "PushButton1", twipsRect(8160, 3080, 3840, 405));
    PushButton9 = place(new PushButton(tr("Delete  Task"), this), "PushButton9", twipsRect(4200, 3590, 3840, 405));
    PushButton7 = place(new PushButton(tr("Clear All Tasks"), this), "PushButton7", twipsRect(8160, 3590, 3840, 405));
    Label2 = place(new QLabel(tr("Temporary Scratch Pad:"), this), "Label2", twipsRect(4200, 4035, 2070, 225));
    Text1 = place(new ScratchPad(this), "Text1", twipsRect(4185, 4335, 7815, 1365));
    PushButton2 = place(new PushButton(tr("Add To Do Category"), this), "PushButton2", twipsRect(120, 4320, 3960, 400));
    PushButton3 = place(new PushButton(tr("Add To Do Subcategory"), this), "PushButton3", twipsRect(120, 4800, 3960, 400));
    PushButton4 = place(new PushButton(tr("Delete Selected Category (or Sub)"), this), "PushButton4",
        twipsRect(120, 5280, 3960, 400));

    PushButton5->setPicture(buttonArrow(*style(), QStyle::SP_ArrowUp));
    PushButton6->setPicture(buttonArrow(*style(), QStyle::SP_ArrowDown));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The labels take no focus.
    setTabChain({ListView1, tvFolders, Text1, PushButton8, PushButton1, PushButton9, PushButton2, PushButton3,
        PushButton4, PushButton5, PushButton6, PushButton7});

    pointer = new MousePointer(*this);
    pointer->setObjectName(QStringLiteral("pointer"));
    pointer->watchBackground(ListView1->viewport());
    for (PushButton* button : {PushButton1, PushButton2, PushButton3, PushButton4, PushButton5, PushButton6, PushButton7,
             PushButton8, PushButton9})
        pointer->watchButton(button);

    // The icon control as the window keeps it: not in the tray, with the
    // program icon; the load step gives it its tip and shows it.
    cSysTray1 = new cSysTray(this);
    cSysTray1->setObjectName(QStringLiteral("cSysTray1"));
    PropertyBag saved;
    saved.WriteProperty(QStringLiteral("InTray"), false);
    saved.WriteProperty(QStringLiteral("TrayIcon"),
        QVariant::fromValue(std::make_shared<StdPicture>(StdPicture::Icon, programIcon())));
    cSysTray1->ReadProperties(saved);
    connect(cSysTray1, &cSysTray::MouseUp, this, &Form1::cSysTray1_MouseUp);
    connect(cSysTray1, &cSysTray::BalloonClick, this, &Form1::cSysTray1_BalloonClick);
    session_ = new StoreSession(ctx_.store, this);
    connect(session_, &StoreSession::changed, this, &Form1::storeChanged);
    connect(session_, &StoreSession::keptPending, this, &Form1::tellPending);
    connect(session_, &StoreSession::conflict, this, &Form1::showConflict);
    connect(session_, &StoreSession::notText, this, &Form1::tellNotText);
    history_ = new History(
        *session_, ctx_.prompts, [this](const char* procedure) { return trap(procedure); },
        [this] { return selectedCategoryKey(); }, [this] { return ListView1->selectedIndex(); }, this);
    connect(history_, &History::showRequested, this, &Form1::showStoreAsItIsNow);
    makeSync();
    reminders_ = new DueReminders(
        ctx_.clock,
        [this](const std::string& key) {
            // A change still waiting for the store is what the user last saw.
            if (const std::optional<std::string>* waiting = session_->waiting(key))
                return *waiting;
            return ctx_.store.read(key);
        },
        [this] { return dateFormat_; }, this);
    // Without a notification area the icon shows nothing, and nothing fails.
    connect(reminders_, &DueReminders::remind, this,
        [this](const QString& text) { cSysTray1->ShowBalloon(ProductName, text); });

    connect(tvFolders, &TreeView::nodeClick, this, &Form1::tvFolders_NodeClick);
    connect(ListView1, &ListView::itemClick, this, &Form1::ListView1_ItemClick);
    connect(ListView1, &ListView::columnsResized, this, &Form1::keepColumnWidths);

    SkinFramework1 = new SkinFramework(this);
    SkinFramework1->setObjectName(QStringLiteral("SkinFramework1"));
    connect(PushButton8, &PushButton::clicked, this, &Form1::PushButton8_Click);
    connect(PushButton1, &PushButton::clicked, this, &Form1::PushButton1_Click);
    connect(PushButton9, &PushButton::clicked, this, &Form1::PushButton9_Click);
    connect(PushButton5, &PushButton::clicked, this, &Form1::PushButton5_Click);
    connect(PushButton6, &PushButton::clicked, this, &Form1::PushButton6_Click);
    connect(PushButton7, &PushButton::clicked, this, &Form1::PushButton7_Click);
    connect(ListView1, &ListView::keyDown, this, &Form1::ListView1_KeyDown);
    // A double click on a task edits it; its first click selected it.
    connect(ListView1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
        if (at.isValid())
            PushButton1_Click();
    });
    connect(PushButton2, &PushButton::clicked, this, &Form1::PushButton2_Click);
    connect(PushButton3, &PushButton::clicked, this, &Form1::PushButton3_Click);
    connect(PushButton4, &PushButton::clicked, this, &Form1::PushButton4_Click);

    createActions();
    describeForAssistiveTools();
}

Form1::~Form1() = default;

ErrorTrap Form1::trap(const char* procedure)
{
    return reportingTrap(ctx_.prompts, "Form1", procedure);
}

void Form1::Form_Load()
{
    checkStoreAtStart();
    Main::CenterForm(*this);
    if (const auto hand = Main::LoadHandCursor(ctx_.programFolder))
        pointer->setCustomCursor(*hand);
    Main::ApplySkin(*this, *SkinFramework1, ctx_.programFolder);
    Main::OpenHomePageByChance(ctx_.random, ctx_.launcher, ctx_.clock);
    splash = std::make_unique<Splash>(ctx_);
    splash->SplashShow();
    updateTitle();
    setWindowIcon(programIcon());
    cSysTray1->setText(ProductName);

    for (const Column& column : Columns)
        ListView1->addColumn(tr(column.header));
    for (int column = 0; column < TaskFieldCount; ++column)
        columnTwips_[static_cast<std::size_t>(column)] = Columns[column].widthTwips;
    restoreColumnWidths();
    for (int column = 0; column < TaskFieldCount; ++column)
        ListView1->setColumnWidthTwips(column, columnTwips_[static_cast<std::size_t>(column)]);

    readDateFormat();
    readHideDone();

    NextNodeId = Int16(1);
    loadTree();
    storeFirstStartTree();
    if (!tvFolders->selectedItem())
        showCategory(QStringLiteral("Work"));

    updateCommands();
    // Nothing the first frame shows waits for the rest: it follows that
    // frame, or comes at once for a window that is not shown. A window the
    // system never paints still gets it.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            afterLoad();
        else
            QTimer::singleShot(FirstFrameWaitMs, this, &Form1::afterLoad);
    });
}

void Form1::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Queued, so it runs once this frame has gone to the screen.
    if (!afterLoadQueued_) {
        afterLoadQueued_ = true;
        QTimer::singleShot(0, this, &Form1::afterLoad);
    }
}

void Form1::afterLoad()
{
    if (loadFinished_)
        return;
    loadFinished_ = true;
    cSysTray1->setInTray(true);
    askDateOrder();
    checkReminders();
    sync_->start();
    // The first start of a day keeps a copy of the whole store.
    try {
        ctx_.store.makeDailyBackup(ctx_.clock.today().toString(Qt::ISODate).toStdString());
    } catch (const AppError&) {
        // A backup that cannot be made costs nothing the user has now.
    }
}

void Form1::readDateFormat()
{
    std::optional<std::string> kept;
    try {
        // Through the session: the format kept later is written only over
        // the one read here.
        kept = session_->read(DateFormatKey);
    } catch (const AppError&) {
        // Read as the regional settings say, as before any format was kept.
    }
    dateFormatKept_ = kept.has_value();
    dateFormat_ = RegionalDate::formatOf(kept);
    ListView1->rows().setDueDateFormat(dateFormat_);
}

void Form1::restoreColumnWidths()
{
    try {
        columnWidthsKept_ = session_->read(ColumnWidthsKey);
    } catch (const AppError&) {
        return;  // the list's own widths, as without the key
    }
    if (columnWidthsKept_)
        if (const std::optional<ColumnWidths> widths = readColumnWidths(*columnWidthsKept_))
            columnTwips_ = *widths;
}

void Form1::keepColumnWidths()
{
    const QHeaderView& header = *ListView1->header();
    for (int column = 0; column < TaskFieldCount; ++column) {
        int& kept = columnTwips_[static_cast<std::size_t>(column)];
        if (header.sectionSize(column) != std::max(1, twips(kept)))
            kept = header.sectionSize(column) * TwipsPerPixel;
    }
    const std::string value = columnWidthsValue(columnTwips_);
    // Widths are no change to the tasks: a store that takes none keeps
    // them for this run only, without a word.
    if (value == columnWidthsKept_ || session_->readOnly())
        return;
    ErrorTrap t = trap("keepColumnWidths");
    t.step(100, [&] {
        session_->store({{ColumnWidthsKey, value}});
        columnWidthsKept_ = value;
    });
}

void Form1::askDateOrder()
{
    // Dates written before the format was kept (by an older version, or by
    // another program) are read in the regional format in force now, which
    // may read none of them ("1/31/2027" under German settings) or read
    // "1/5/2027" as 1 May where 5 January was meant. The format that reads
    // the most of them is kept; where two read as many, one day first and
    // one month first, the user says once which is meant.
    if (dateFormatKept_ || session_->readOnly())
        return;
    DueDateFormatChoice choice;
    try {
        choice = chooseDueDateFormat(storedDueDates(ctx_.store), dateFormat_.toStdString());
    } catch (const AppError&) {
        return;  // asked at a later start, when the store can be read
    }
    QString format = qs(choice.format);
    if (choice.twoWays) {
        const std::string sample = *choice.twoWays;
        const auto formatOf = [&](DayMonthOrder order) {
            return order == DayMonthOrder::DayFirst ? choice.dayFirst : choice.monthFirst;
        };
        const auto readAs = [&](DayMonthOrder order) {
            const auto date = readDueDate(sample, formatOf(order));
            return QLocale().toString(QDate(date->year, date->month, date->day), QLocale::LongFormat);
        };
        // The order the dates have been read in so far is the first answer,
        // the one Enter and Escape give.
        const DayMonthOrder regional = dayMonthOrderOf(dateFormat_.toStdString());
        const DayMonthOrder other = regional == DayMonthOrder::DayFirst ? DayMonthOrder::MonthFirst : DayMonthOrder::DayFirst;
        const auto answer = [this](DayMonthOrder order) {
            return order == DayMonthOrder::DayFirst ? tr("&Day/month") : tr("&Month/day");
        };
        const bool first = ctx_.prompts.ask(ProductName,
            tr("Your due dates were stored without their date format, and some of them can be read two ways: "
               "\"%1\" is %2 with the day first, or %3 with the month first.\n\nWhich comes first in your due "
               "dates? Brindlemark keeps your answer and does not ask again.")
                .arg(qs(sample), readAs(DayMonthOrder::DayFirst), readAs(DayMonthOrder::MonthFirst)),
            answer(regional), answer(other));
        format = qs(formatOf(first ? regional : other));
    } else if (format == dateFormat_) {
        return;  // the regional format reads them as well as any
    }
    dateFormat_ = format;
    try {
        dateFormatKept_ = ctx_.store.SaveSettingIf(DateFormatKey, std::nullopt, format.toStdString());
        // Otherwise another program kept a format meanwhile: that one is read.
        if (!dateFormatKept_)
            readDateFormat();
    } catch (const AppError&) {
        // Read so for this run, and asked again at the next start.
    }
    ListView1->rows().setDueDateFormat(dateFormat_);
    // The rows on show are listed again for the colours of their dates.
    if (tvFolders->selectedItem())
        listTask();
}

void Form1::reloadTree()
{
    tvFolders->removeAll();
    NextNodeId = Int16(1);
    treeUnreadable_ = false;
    loadTree();
}

void Form1::showStoreAsItIsNow(const std::vector<std::string>& keys, const std::string& select, int row)
{
    const auto named = [&keys](const char* key) {
        return keys.empty() || std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    // The format first: the list is shown in it.
    if (named(DateFormatKey))
        readDateFormat();
    const bool treeRead = named(TreeNodesKey);
    if (treeRead)
        reloadTree();
    // Selected and listed again even where it was, so its rows are the
    // store's as they are now.
    if (TreeView::Node* node = tvFolders->find(qs(select))) {
        const bool moved = node != tvFolders->selectedItem();
        showNode(node);
        if (moved || treeRead)
            tvFolders->ensureVisible(node);
        // The row an undo or redo put back or changed, where it is shown.
        if (row >= 1 && row <= ListView1->count() && !ListView1->isRowHidden(row - 1, QModelIndex())) {
            ListView1->select(row);
            ListView1->ensureVisible(row);
        }
    } else {
        showSelectedCategory();
    }
    updateCommands();
}

void Form1::showCategory(const QString& text)
{
    Label1->setText(tr("Task(s) for [%1]").arg(text));
    Label1->adjustSize();
}

void Form1::loadTree()
{
    std::string value;
    try {
        value = session_->read(TreeNodesKey).value_or(std::string(DefaultTreeNodes));
    } catch (const AppError& e) {
        treeUnreadable_ = true;
        // A store known to be unusable was already named at start.
        if (!session_->readOnly())
            reportStoreFailure(ctx_.prompts,
                tr("The categories could not be read, so none are shown and none will be stored when "
                               "Brindlemark closes."),
                e);
        return;
    }

    if (value == DefaultTreeNodes) {
        for (const char* text : {"Work", "Home", "Other"}) {
            TreeView::Node* node = tvFolders->add(qs(rootKey(NextNodeId)), QLatin1String(text));
            // Selecting lists it: tasks stored for the first category by a
            // run that ended before it could store the tree are shown rather
            // than hidden, so the next task command does not overwrite them.
            if (tvFolders->count() == 1)
                tvFolders->select(node);
            NextNodeId.increment();
        }
        return;
    }
    if (value.empty())
        return;
    buildStoredTree(value);
}

void Form1::storeFirstStartTree()
{
    // The categories of a first start are shown before any were stored.
    // Stored now, an import or a sync before the window closes adds to them
    // instead of writing a tree without them.
    try {
        if (session_->read(TreeNodesKey))
            return;
    } catch (const AppError&) {
        return;  // named by loadTree
    }
    ErrorTrap t = trap("Form_Load");
    storeTree(t, 100);
}

void Form1::buildStoredTree(const std::string& value)
{
    TreeLoad load = readTreeNodes(value);
    // Shown as text, such a value would be written back changed.
    if (!isValidUtf8(value))
        load.problems.insert(load.problems.begin(), "the stored value holds bytes that are not text");
    for (const NodeRecord& record : load.nodes) {
        if (record.parentKey.empty()) {
            tvFolders->add(qs(record.key), qs(record.text));
        } else {
            TreeView::Node* node = tvFolders->addChild(qs(record.parentKey), qs(record.key), qs(record.text));
            tvFolders->ensureVisible(node);
        }
    }
    NextNodeId = Int16(load.nextNodeId);

    if (!load.problems.empty()) {
        const std::optional<std::string> kept = session_->readOnly() ? std::nullopt : keepUnreadableTree(ctx_.store, value);
        // Without a copy the unreadable records must not be written over.
        treeUnreadable_ = !kept;
        QString text = tr("Some stored categories could not be read as they were stored:\n");
        for (std::size_t i = 0; i < load.problems.size() && i < MostProblemsListed; ++i)
            text += QStringLiteral("\n- ") + qs(load.problems[i]);
        if (load.problems.size() > MostProblemsListed)
            text += tr("\n- and %1 more").arg(load.problems.size() - MostProblemsListed);
        text += tr("\n\nEvery category that could be read is shown. ");
        if (kept)
            text += tr("The stored value is kept, unchanged, in the settings under \"%1\".").arg(qs(*kept));
        else
            text += tr("The stored value is left as it is and is not written over.");
        ctx_.prompts.message(ProductName, text);
    }

    if (tvFolders->count() > 0)
        showNode(tvFolders->item(1));
}

void Form1::tvFolders_NodeClick(QTreeWidgetItem* node)
{
    showCategory(TreeView::text(node));
    listTask();
}

void Form1::showNode(TreeView::Node* node)
{
    // Selecting a node lists it; the node already selected is listed again,
    // so its rows are the store's as they are now.
    if (tvFolders->selectedItem() == node)
        tvFolders_NodeClick(node);
    else
        tvFolders->select(node);
}

std::string Form1::selectedKey() const
{
    return TreeView::key(tvFolders->selectedItem()).toStdString();
}

std::string Form1::shownKey() const
{
    const std::string key = selectedKey();
    // Rows listed from one category are never stored under another's key.
    if (key != listedKey_)
        throw errors::keyNotFound(key);
    return key;
}

void Form1::listTask()
{
    ErrorTrap t = trap("listTask");
    const auto value = std::make_shared<std::string>();
    std::optional<std::string> uids;
    std::vector<std::string_view> records;
    // Text that is not UTF-8 goes through the statements below, which show
    // and store it as they always have.
    bool readAsStored = true;
    listUids_ = false;
    listedKey_ = selectedCategoryKey();
    t.step(100, [&] {
        StoreSession::ListText listed = session_->readTaskList(selectedKey());
        *value = std::move(listed.value);
        readAsStored = listed.isText;
        uids = session_->readTaskUids(selectedKey());
    });
    t.step(102, [&] { records = splitTaskRecordViews(*value); });
    t.step(104, [&] { ListView1->clear(); });

    const QDate today = ctx_.clock.today();
    ListView::Bulk bulk(*ListView1);
    TaskListModel& rows = ListView1->rows();
    if (readAsStored)
        rows.keepStoredText(value, records.size());
    const std::string dateFormat = dateFormat_.toStdString();
    // Statements 106 and 132 are the loop's own; advancing through records
    // already split cannot fail.
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (t.test(108, [&] { return records[r].empty(); }))
            continue;
        if (readAsStored) {
            if (const auto color = dueDateColorOf(records[r], dateFormat, today)) {
                rows.appendStored(records[r], *color);
                continue;
            }
        }
        std::vector<std::string_view> fields;
        int row = 0;
        t.step(110, [&] { fields = splitTaskFieldViews(records[r]); });
        t.step(112, [&] { row = rows.append(qs(field(fields, FieldTask))); });
        t.step(114, [&] { rows.setSubItem(row, FieldPriority, qs(field(fields, FieldPriority))); });
        t.step(116, [&] { rows.setSubItem(row, FieldType, qs(field(fields, FieldType))); });
        t.step(118, [&] { rows.setSubItem(row, FieldDueDate, qs(field(fields, FieldDueDate))); });
        std::optional<QDate> due;
        if (t.test(120, [&] { return (due = RegionalDate::fromTextIn(qs(field(fields, FieldDueDate)), dateFormat_)).has_value(); })) {
            // Reached without a date only when the test itself failed.
            if (t.test(122, [&] { return dueDate(due, fields) < today; }))
                t.step(124, [&] { rows.setDueDateColor(row, Qt::red); });
            else
                t.step(126, [&] { rows.setDueDateColor(row, Qt::black); });
        }
        t.step(128, [&] { rows.setSubItem(row, FieldNotes, qs(field(fields, FieldNotes))); });
        t.step(130, [&] { rows.setSubItem(row, FieldDone, qs(field(fields, FieldDone))); });
        if (fields.size() > TaskFieldCount)
            rows.setExtraFields(row, {fields.begin() + TaskFieldCount, fields.end()});
    }
    // Rows keep the stored UIDs only while those are in step with them;
    // any other value says nothing about which row is which.
    std::optional<std::vector<std::string>> inStep;
    if (uids)
        inStep = uidsInStep(*uids, static_cast<std::size_t>(rows.count()));
    if (inStep) {
        for (int i = 1; i <= rows.count(); ++i)
            rows.setUid(i, std::move((*inStep)[static_cast<std::size_t>(i - 1)]));
        listUids_ = true;
    }
    listRepeats();
}

void Form1::updateRegistry()
{
    ErrorTrap t = trap("updateRegistry");
    std::string value;
    t.step(100, [&] { value.clear(); });
    const TaskListModel& rows = ListView1->rows();
    // Room for the list as it was and a few more records, so a full category
    // is not copied again and again as it grows.
    value.reserve(rows.storedBytes() + rows.storedBytes() / 64);
    // Statements 102 and 106 are the loop's own and cannot fail.
    for (int i = 1; i <= rows.count(); ++i)
        t.step(104, [&] {
            const auto stored = rows.storedRecord(i);
            if (!stored) {
                appendTaskRecord(value, rows.record(i), rows.extraFields(i));
                return;
            }
            // Unchanged rows that follow one another in the stored text, with
            // the one separator between each two, go in as one piece.
            std::string_view run = *stored;
            for (std::optional<std::string_view> next; i < rows.count() && (next = rows.storedRecord(i + 1))
                 && next->data() == run.data() + run.size() + RecordSeparator.size();
                 ++i)
                run = std::string_view(run.data(), static_cast<std::size_t>(next->data() + next->size() - run.data()));
            appendStoredTaskRecord(value, run);
        });
    t.step(108, [&] { storeTaskList(shownKey(), std::move(value)); });
}

void Form1::ListView1_ItemClick(int index)
{
    Text1->showNotes(ListView1->rows().subItem(index, FieldNotes));
}

void Form1::Form_QueryUnload()
{
    ErrorTrap t = trap("Form_QueryUnload");
    storeTree(t, 100);
    t.step(112, [&] { cSysTray1->setInTray(false); });
    t.step(114, [] { QCoreApplication::processEvents(); });
}

// The tree's writer: statements firstLine to firstLine + 10, 100 to 110 in
// the closing step. The category commands run it too, numbered on from
// their own statements, so a run that ends abnormally loses no category
// whose tasks were already stored.
void Form1::storeTree(ErrorTrap& t, int firstLine)
{
    std::string value;
    // Statements firstLine and firstLine + 8 are the loop's own and cannot fail.
    for (int i = 1; i <= tvFolders->count(); ++i) {
        const TreeView::Node* node = tvFolders->item(i);
        const std::string text = TreeView::text(node).toStdString();
        const std::string key = TreeView::key(node).toStdString();
        if (t.test(firstLine + 2, [&] { return node->parent() != nullptr; }))
            t.step(firstLine + 4,
                [&] { appendNodeRecord(value, {text, key, TreeView::key(node->parent()).toStdString()}); });
        else
            t.step(firstLine + 6, [&] { appendNodeRecord(value, {text, key, {}}); });
    }
    if (!treeUnreadable_ && !session_->readOnly())
        t.step(firstLine + 10, [&] { storeValue(TreeNodesKey, value); });
}

void Form1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void Form1::Form_Resize()
{
    // Without a notification area to show the icon in, a hidden window
    // could never come back: minimising then stays an ordinary minimise.
    if (!isMinimized() || Globals::HiddenInTray || !cSysTray1->Hooked() || !mSysTray::shell().trayAvailable())
        return;
    // Back to the normal state first: on X11 leaving the minimised state
    // maps the window again, which must not undo the hiding.
    Globals::HiddenInTray = true;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    hide();
}

void Form1::cSysTray1_MouseUp(qint16, qint32)
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    Globals::HiddenInTray = false;
}

void Form1::checkReminders()
{
    reminders_->check();
}

void Form1::cSysTray1_BalloonClick(qint32 Id)
{
    cSysTray1_MouseUp(1, Id);
    openDueTasks();
}

void Form1::closeEvent(QCloseEvent* event)
{
    Form_QueryUnload();
    if (!mayCloseWithPending()) {
        // Still running: the icon comes back and the retries go on.
        cSysTray1->setInTray(true);
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}
