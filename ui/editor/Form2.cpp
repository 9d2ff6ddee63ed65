/*
 * The task editor dialog. It builds its controls at fixed twip places, offers the priorities and
 * the stored task types, and on OK writes its fields into the shared TaskListModel. Whether it
 * appends a new row or overwrites the row that selectedRow_ returns depends on the window caption.
 * Callers fill the fields through the setters, and keepDueText records the due text as it was
 * read. Every click handler runs its steps through a numbered ErrorTrap. Every way of closing
 * passes through done(), which stores the type list once.
 */
#include "ui/editor/Form2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/AppError.h"
#include "core/TaskListFormat.h"
#include "core/TaskTypes.h"
#include "shell/Main.h"
#include "shell/ProgramIcon.h"
#include "ui/controls/DatePicker.h"
#include "ui/controls/TaskListModel.h"
#include "ui/controls/MousePointer.h"
#include "ui/controls/PushButton.h"
#include "ui/seams/Twips.h"
#include "ui/seams/WindowKit.h"
#include "ui/seams/RegionalDate.h"

using namespace brindlemark;

namespace {

// The command buttons' captions are larger than the window's text: 11.25
// points, 15 pixels at 96 dpi.
constexpr double ButtonPointSize = 11.25;

// Selects the entry whose stored text equals text, or none, remembering
// the text in kept.
void selectByText(QComboBox& combo, QString& kept, const QString& text)
{
    // Matches the stored text in UserRole, which for priorities is the English name, not the
    // translated entry shown.
    const int index = combo.findData(text, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An unknown text, such as a priority "Urgent", is kept and shown as the placeholder with no
    // entry selected, so it is written back unchanged.
    kept = index < 0 ? text : QString();
    combo.setPlaceholderText(kept);
    combo.setCurrentIndex(index);
}

QString selectedText(const QComboBox& combo, const QString& kept)
{
    // Gives the selected entry's stored text; with nothing selected it gives the kept text.
    return combo.currentIndex() >= 0 ? combo.currentData().toString() : kept;
}

}  // namespace

Form2::Form2(AppContext& context, TaskListModel& rows, std::function<int()> selectedRow,
    std::function<void(int)> itemClick, QWidget* parent)
    : QDialog(parent), ctx_(context), rows_(rows), selectedRow_(std::move(selectedRow)), itemClick_(std::move(itemClick))
{
    setObjectName(QStringLiteral("Form2"));
    // The caption is more than a title: PushButton5_Click compares it to choose between adding a
    // row and editing one.
    setWindowTitle(tr(AddCaption));
    // A fixed single border without minimise or maximise boxes.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips(7800), twips(4740));
    const QFont font = windowFont();
    setFont(font);

    const char* const labels[] = {QT_TR_NOOP("Task:"), QT_TR_NOOP("Priority:"), QT_TR_NOOP("Type:"), QT_TR_NOOP("Notes:")};
    const QRect labelPlaces[] = {twipsRect(180, 180, 465, 225), twipsRect(180, 660, 660, 225),
        twipsRect(180, 1140, 450, 225), twipsRect(180, 2700, 540, 225)};
    for (int i = 0; i < 4; ++i)
        Label1[i] = place(new QLabel(tr(labels[i]), this), ("Label1_" + std::to_string(i)).c_str(),
            labelPlaces[i]);
    Text1 = place(new QLineEdit(this), "Text1", twipsRect(900, 120, 6780, 375));
    Combo1 = place(new QComboBox(this), "Combo1", twipsRect(900, 600, 2490, 345));
    Combo2 = place(new QComboBox(this), "Combo2", twipsRect(900, 1080, 3915, 345));
    PushButton8 = place(new PushButton(tr("Add Type"), this), "PushButton8", twipsRect(4920, 1108, 1185, 345));
    PushButton1 = place(new PushButton(tr("Delete Type"), this), "PushButton1",
        twipsRect(6240, 1108, 1440, 345));
    Check2 = place(new QCheckBox(tr("Use Due Date:"), this), "Check2", twipsRect(900, 1440, 1680, 375));
    Check3 = place(new QCheckBox(tr("This task is Done:"), this), "Check3", twipsRect(2760, 1440, 2085, 375));
    DTPicker1 = place(new DatePicker(this), "DTPicker1", twipsRect(900, 1920, 1590, 375));
    lblStatus = place(new QLabel(tr("Today"), this), "lblStatus", twipsRect(900, 2400, 510, 225));
    Text2 = place(new QPlainTextEdit(this), "Text2", twipsRect(900, 2640, 6780, 1455));
    PushButton5 = place(new PushButton(tr("OK"), this), "PushButton5", twipsRect(5175, 4200, 1185, 400));
    PushButton4 = place(new PushButton(tr("Cancel"), this), "PushButton4", twipsRect(6480, 4200, 1200, 400));

    QFont buttonFont = font;
    buttonFont.setPointSizeF(ButtonPointSize);
    for (PushButton* button : {PushButton8, PushButton1, PushButton5, PushButton4}) {
        button->setFont(buttonFont);
        // With autoDefault off, a button does not take Enter just by having the focus, so Enter
        // stays with OK.
        button->setAutoDefault(false);
    }
    // Enter anywhere but in the notes presses OK; Esc closes as Cancel does.
    PushButton5->setDefault(true);

    // The status line is blue and stays hidden until Use Due Date is ticked.
    QPalette blue = lblStatus->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    lblStatus->setPalette(blue);
    lblStatus->adjustSize();
    lblStatus->hide();
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    setTabChain({Text1, Combo1, Combo2, Check2, Check3, DTPicker1, Text2, PushButton8, PushButton1, PushButton5,
        PushButton4});

    pointer = new MousePointer(*this);
    pointer->setObjectName(QStringLiteral("pointer"));
    // Moving the mouse over any of the four buttons asks for the custom cursor.
    for (PushButton* button : {PushButton8, PushButton1, PushButton5, PushButton4})
        pointer->watchButton(button);

    // What a screen reader announces for each field.
    const std::pair<QWidget*, const char*> fields[] = {{Text1, QT_TR_NOOP("Task")}, {Combo1, QT_TR_NOOP("Priority")},
        {Combo2, QT_TR_NOOP("Type")}, {Check2, QT_TR_NOOP("Use Due Date")}, {Check3, QT_TR_NOOP("This task is Done")},
        {DTPicker1, QT_TR_NOOP("Due date")}, {Text2, QT_TR_NOOP("Notes")}, {PushButton8, QT_TR_NOOP("Add Type")},
        {PushButton1, QT_TR_NOOP("Delete Type")}, {PushButton5, QT_TR_NOOP("OK")}, {PushButton4, QT_TR_NOOP("Cancel")}};
    for (const auto& [field, name] : fields)
        field->setAccessibleName(tr(name));
    lblStatus->setAccessibleName(tr("Due date status"));
    QWidget* const labelled[] = {Text1, Combo1, Combo2, Text2};
    for (int i = 0; i < 4; ++i)
        Label1[i]->setBuddy(labelled[i]);
    Text1->setAccessibleDescription(tr("What is to be done"));
    DTPicker1->setAccessibleDescription(tr("The day the task is due, when Use Due Date is ticked"));
    Text2->setAccessibleDescription(tr("Anything else about the task"));

    connect(PushButton5, &QPushButton::clicked, this, &Form2::PushButton5_Click);
    connect(PushButton4, &QPushButton::clicked, this, &Form2::PushButton4_Click);
    connect(PushButton8, &QPushButton::clicked, this, &Form2::PushButton8_Click);
    connect(PushButton1, &QPushButton::clicked, this, &Form2::PushButton1_Click);
    connect(Check2, &QCheckBox::toggled, this, &Form2::Check2_Click);
    // Each change of the date rewrites the status line.
    connect(DTPicker1, &DatePicker::change, this, &Form2::DTPicker1_Change);

    Main::CenterForm(*this);
}

Form2::~Form2() = default;

ErrorTrap Form2::trap(const char* procedure)
{
    return reportingTrap(ctx_.prompts, "Form2", procedure);
}

void Form2::Form_Load()
{
    loadFixedParts();
    fillTypes();
    // The stored-date format is read afresh each time the dialog loads.
    dueFormat_ = RegionalDate::formatOf(ctx_.store);
    enteredDueDate_ = false;
    DTPicker1->setValue(ctx_.clock.today());
}

void Form2::loadFixedParts()
{
    // The window colours, icon, cursor and priority entries are added once, however often
    // Form_Load runs.
    if (fixedPartsLoaded_)
        return;
    fixedPartsLoaded_ = true;
    Main::SetSystemColors(*this);
    setWindowIcon(programIcon());
    if (const auto hand = Main::LoadHandCursor(ctx_.programFolder))
        pointer->setCustomCursor(*hand);
    // Stored as the English names in every language; shown translated.
    for (const std::string_view priority : PriorityNames)
        Combo1->addItem(TaskListModel::shownPriority(qs(priority)), qs(priority));
    // Selects the default priority by position in PriorityNames.
    Combo1->setCurrentIndex(static_cast<int>(DefaultPriorityIndex));
}

void Form2::fillTypes()
{
    std::string value;
    try {
        value = ctx_.store.GetSetting(TaskTypesKey, DefaultTaskTypes);
    } catch (const AppError& e) {
        // Makes Form_QueryUnload skip saving, so the default types offered here never overwrite
        // the stored ones.
        typesUnreadable_ = true;
        value = DefaultTaskTypes;
        reportStoreFailure(ctx_.prompts,
            tr("The task types could not be read, so the usual ones are offered and changes to them "
                           "will not be kept."),
            e);
    }
    for (const std::string& type : readTaskTypes(value))
        Combo2->addItem(qs(type), qs(type));
    // The first type is selected when there is one; otherwise none is.
    if (Combo2->count() > 0)
        Combo2->setCurrentIndex(0);
}

void Form2::Check2_Click()
{
    lblStatus->setVisible(Check2->isChecked());
}

void Form2::DTPicker1_Change()
{
    const QDate today = ctx_.clock.today();
    const QDate due = DTPicker1->value();
    QString status;
    if (due == today)
        status = tr("Today");
    else if (due < today)
        status = tr("Expired date");
    else if (due == today.addDays(1))
        status = tr("Tomorrow");
    else
        status = tr("%1 days left").arg(today.daysTo(due));
    lblStatus->setText(status);
    // Resizes the label to fit its new text.
    lblStatus->adjustSize();
}

void Form2::setPriorityText(const QString& text)
{
    selectByText(*Combo1, keptPriority_, text);
}

void Form2::setTypeText(const QString& text)
{
    selectByText(*Combo2, keptType_, text);
}

QString Form2::priorityText() const
{
    return selectedText(*Combo1, keptPriority_);
}

QString Form2::typeText() const
{
    return selectedText(*Combo2, keptType_);
}

void Form2::setTaskText(const QString& text)
{
    Text1->setText(text);
}

void Form2::setUseDueDate(bool use)
{
    Check2->setChecked(use);
}

void Form2::setDueDate(QDate date)
{
    DTPicker1->setValue(date);
}

void Form2::setNotes(const QString& notes)
{
    Text2->setPlainText(notes);
}

void Form2::setDone(bool done)
{
    Check3->setChecked(done);
}

void Form2::keepDueText(const QString& text)
{
    // Records the tick and the date as they are now. Call it after setUseDueDate and setDueDate,
    // or dueDateUntouched compares against the wrong state.
    keptDueText_ = text;
    keptUseDueDate_ = Check2->isChecked();
    keptDueDate_ = DTPicker1->value();
    // A non-blank text that does not parse is warned about in the status line, which is shown even
    // when Use Due Date is unticked.
    if (!text.trimmed().isEmpty() && !RegionalDate::fromTextIn(text, dueFormat_)) {
        lblStatus->setText(tr("\"%1\" is not a date Brindlemark can read; it is kept as it is").arg(text));
        lblStatus->adjustSize();
        lblStatus->show();
    }
}

bool Form2::dueDateUntouched() const
{
    // Untouched means a text was kept, the tick is unchanged and, if it was ticked, so is the
    // date. With the box unticked before and after, moving the picker still counts as untouched.
    return keptDueText_ && Check2->isChecked() == keptUseDueDate_
        && (!keptUseDueDate_ || DTPicker1->value() == keptDueDate_);
}

QString Form2::separatorProblem() const
{
    const std::pair<const char*, QString> fields[] = {
        {QT_TR_NOOP("task text"), Text1->text()}, {QT_TR_NOOP("type"), typeText()}, {QT_TR_NOOP("notes"), Text2->toPlainText()}};
    for (const auto& [name, text] : fields) {
        if (const auto separator = taskSeparatorIn(text.toStdString())) {
            // The separator found is quoted back to the user in the message.
            const QString mark = qs(std::string(*separator));
            return tr("The %1 contains \"%2\", which Brindlemark uses to keep stored tasks apart, so "
                                  "this task cannot be saved.\n\nRemove \"%2\" from the %1 and press OK again.")
                .arg(tr(name), mark);
        }
    }
    return {};
}

void Form2::PushButton5_Click()
{
    ErrorTrap t = trap("PushButton5_Click");
    bool blank = false;
    // A blank task text does nothing, and the dialog stays open.
    t.step(100, [&] { blank = Text1->text().trimmed().isEmpty(); });
    if (blank)
        return;
    // Stored as it is, such a text would split the category's tasks apart
    // when they are next read.
    if (const QString problem = separatorProblem(); !problem.isEmpty()) {
        ctx_.prompts.message(ProductName, problem);
        return;
    }

    const QString caption = windowTitle();
    // A caption that matches neither writes no row, but the steps below still run.
    if (t.test(102, [&] { return caption == tr(AddCaption); })) {
        int row = 0;
        // The new row's position is captured, so every step of writeRow refers to it.
        t.step(104, [&] { row = rows_.append(Text1->text()); });
        writeRow(t, [&] { return row; }, 106);
    } else if (t.test(130, [&] { return caption == tr(EditCaption); })) {
        // The row is taken once: marked done while done tasks are hidden,
        // it leaves the view and the selection before its last field is
        // written.
        int row = 0;
        t.step(132, [&] {
            // writeRow's lambda returns this saved position, so selectedRow_ is asked only once.
            row = selectedRow_();
            rows_.setText(row, Text1->text());
        });
        writeRow(t, [&] { return row; }, 134);
    }
    // The dialog never changes the selection: a task added to a list without
    // a selected row leaves the scratch pad as it was.
    t.step(158, [&] {
        if (rows_.count() == 0)
            return;
        int row = 0;
        try {
            // No selected row throws here; the scratch pad is then left as it was.
            row = selectedRow_();
        } catch (const AppError&) {
            return;
        }
        // Shows the selected row again, as if it had been clicked.
        itemClick_(row);
    });
    // accept() ends in done(), which stores the types.
    t.step(160, [&] { accept(); });
}

void Form2::writeRow(ErrorTrap& t, const std::function<int()>& row, int line)
{
    TaskListModel& rows = rows_;
    // Step numbers are offsets from line. With 106 the priority is 106, the done mark 122 or 126,
    // and the notes 128. With 134 the notes are 156, just before step 158.
    t.step(line, [&] { rows.setSubItem(row(), FieldPriority, priorityText()); });
    t.step(line + 2, [&] { rows.setSubItem(row(), FieldType, typeText()); });
    if (dueDateUntouched()) {
        // Written back as it was read, even a text that is no date, so
        // editing the other fields never changes or erases the due date.
        t.step(line + 6, [&] {
            // The colour is set again from the kept text: red if it is before today, black
            // otherwise. A text that is not a date leaves the colour as it was.
            rows.setSubItem(row(), FieldDueDate, *keptDueText_);
            if (const auto due = RegionalDate::fromTextIn(*keptDueText_, dueFormat_))
                rows.setDueDateColor(row(), *due < ctx_.clock.today() ? QColor(Qt::red) : QColor(Qt::black));
        });
    } else if (t.test(line + 4, [&] { return Check2->isChecked(); })) {
        t.step(line + 6, [&] {
            // Written in the stored-date format read at load.
            rows.setSubItem(row(), FieldDueDate, RegionalDate::toTextIn(DTPicker1->value(), dueFormat_));
            enteredDueDate_ = true;
        });
        if (t.test(line + 8, [&] { return DTPicker1->value() < ctx_.clock.today(); }))
            t.step(line + 10, [&] { rows.setDueDateColor(row(), Qt::red); });
        else
            t.step(line + 12, [&] { rows.setDueDateColor(row(), Qt::black); });
    } else {
        // Unticking empties the due-date cell but leaves its colour as it was.
        t.step(line + 14, [&] { rows.setSubItem(row(), FieldDueDate, QString()); });
    }
    if (t.test(line + 16, [&] { return Check3->isChecked(); }))
        t.step(line + 18, [&] { rows.setSubItem(row(), FieldDone, qs(DoneMark)); });
    else
        t.step(line + 20, [&] { rows.setSubItem(row(), FieldDone, QString()); });
    t.step(line + 22, [&] { rows.setSubItem(row(), FieldNotes, Text2->toPlainText()); });
}

void Form2::PushButton4_Click()
{
    ErrorTrap t = trap("PushButton4_Click");
    t.step(100, [&] { reject(); });
}

void Form2::PushButton8_Click()
{
    ErrorTrap t = trap("PushButton8_Click");
    QString answer;
    t.step(100, [&] { answer = ctx_.prompts.inputBox(tr("Enter new type: "), tr("Input New Type")); });
    bool none = false;
    t.step(102, [&] { none = answer.isEmpty(); });
    if (none)
        return;
    // The types are stored as one text separated by ";": such a name would
    // come back as two types.
    if (answer.contains(QLatin1Char(TaskTypeSeparator))) {
        ctx_.prompts.message(ProductName,
            tr("A type cannot contain \";\": \"%1\" would come back as separate types the next time "
                           "the editor opens.\n\nPress \"Add Type\" again and enter the type without \";\".")
                .arg(answer));
        return;
    }
    t.step(104, [&] {
        // A new entry is never selected, not even in an empty list.
        const int selected = Combo2->currentIndex();
        Combo2->addItem(answer, answer);
        Combo2->setCurrentIndex(selected);
    });
}

void Form2::PushButton1_Click()
{
    ErrorTrap t = trap("PushButton1_Click");
    if (t.test(100, [&] { return Combo2->currentIndex() >= 0; }))
        t.step(102, [&] {
            Combo2->removeItem(Combo2->currentIndex());
            // Clears the selection and the kept text, so OK writes an empty type, unless some
            // entry's stored text is itself empty.
            setTypeText(QString());
        });
}

void Form2::Form_QueryUnload()
{
    if (typesUnreadable_)
        return;
    std::vector<std::string> types;
    // Types are added with the same text and data, so the shown text is what is stored.
    for (int i = 0; i < Combo2->count(); ++i)
        types.push_back(Combo2->itemText(i).toStdString());
    try {
        // storeValue_, when set, takes the place of the store.
        if (storeValue_)
            storeValue_(TaskTypesKey, writeTaskTypes(types));
        else
            ctx_.store.SaveSetting(TaskTypesKey, writeTaskTypes(types));
    } catch (const AppError& e) {
        reportStoreFailure(ctx_.prompts, tr("The task types could not be stored."), e);
    }
}

void Form2::done(int result)
{
    // OK, Cancel, Esc and the close box all end here; the types are stored
    // once per opening.
    if (!unloaded_) {
        // Set before saving, so a failed save or a second close does not store the types again.
        unloaded_ = true;
        Form_QueryUnload();
    }
    QDialog::done(result);
}
