// Find, and taking all tasks to and from iCalendar and CSV files.
#include <QFile>
#include <QSaveFile>

#include "core/AppError.h"
#include "core/TaskRepeats.h"
#include "core/TaskUids.h"
#include "core/TreeNodesFormat.h"
#include "exchange/Exchange.h"
#include "exchange/ImportLines.h"
#include "shell/cSysTray.h"
#include "ui/controls/ListView.h"
#include "ui/controls/TreeView.h"
#include "ui/main/FindWindow.h"
#include "ui/main/Form1.h"
#include "ui/seams/WindowKit.h"
#include "ui/session/History.h"
#include "ui/session/StoreSession.h"

using namespace brindlemark;

namespace {

const char* const FileFilter = QT_TRANSLATE_NOOP("Form1", "iCalendar or CSV (*.ics *.csv)");

}  // namespace

FindWindow& Form1::findWindow()
{
    if (!findWindow_) {
        findWindow_ = new FindWindow(ctx_, this);
        connect(findWindow_, &FindWindow::chosen, this, &Form1::showFound);
        connect(findWindow_, &FindWindow::restoreRequested, this, &Form1::restoreCategory);
    }
    return *findWindow_;
}

void Form1::openFind()
{
    findWindow().open(dateFormat_);
}

void Form1::openDueTasks()
{
    findWindow().showDue(dateFormat_);
}

void Form1::showFound(const QString& categoryKey, int row)
{
    TreeView::Node* node = tvFolders->find(categoryKey);
    if (!node)
        return;
    showNode(node);
    tvFolders->ensureVisible(node);
    if (row >= 1 && row <= ListView1->count()) {
        // A hidden done task that was asked for is shown, with the others.
        if (ListView1->isRowHidden(row - 1, QModelIndex()))
            setHideDone(false);
        ListView1->select(row);
        ListView1->ensureVisible(row);
        ListView1_ItemClick(row);
    }
    // From the notification area too: the window comes back in front.
    cSysTray1_MouseUp(1, 0);
    ListView1->setFocus();
}

void Form1::restoreCategory(const QString& categoryKey)
{
    const std::string oldKey = categoryKey.toStdString();
    if (refuseWhileReadOnly() || tvFolders->find(categoryKey))
        return;
    // The name it had, where this run's history knew the category.
    const std::optional<NodeRecord> known = history_->nodeOf(oldKey);
    const QString name = ctx_.prompts.inputBox(
        tr("Enter Category Name:"), ProductName, known ? qs(known->text) : tr("Restored category"));
    if (name.trimmed().isEmpty() || refuseTreeSeparators(name))
        return;
    // A node's key carries its level, so a subcategory goes back under its
    // old parent or not at all under that key: without the parent it
    // becomes a category of the top level with a key of that level.
    TreeView::Node* parent = nullptr;
    if (keyLevel(oldKey) > 1)
        if (known && !known->parentKey.empty())
            parent = tvFolders->find(qs(known->parentKey));
    std::string key = oldKey;
    if (keyLevel(oldKey) > 1 && !parent) {
        try {
            key = unusedNodeKey([](int id) { return rootKey(id); });
        } catch (const AppError& e) {
            reportStoreFailure(ctx_.prompts, tr("The category could not be restored."), e);
            return;
        }
    }
    std::vector<std::string> keys{TreeNodesKey};
    if (key != oldKey)
        keys = {TreeNodesKey, key, uidsKey(key), repeatsKey(key), oldKey, uidsKey(oldKey), repeatsKey(oldKey)};
    History::Recorder step(*history_, tr("Restore Category"), keys);
    ErrorTrap t = trap("RestoreCategory");
    if (key != oldKey) {
        // The tasks move with their identities and rules, so sync sees the
        // same tasks in a new category, never tasks without their UIDs, and
        // a repeating task still repeats.
        bool moved = false;
        t.step(100, [&] {
            const StoreSession::Outcome outcome = session_->store({{key, session_->intendedValue(oldKey)},
                {uidsKey(key), session_->intendedValue(uidsKey(oldKey))},
                {repeatsKey(key), session_->intendedValue(repeatsKey(oldKey))}, {oldKey, std::nullopt},
                {uidsKey(oldKey), std::nullopt}, {repeatsKey(oldKey), std::nullopt}});
            // A busy store keeps the move pending and takes it later; only
            // another program's change to these keys stops the restore.
            moved = outcome != StoreSession::Outcome::Conflict;
        });
        if (!moved)
            return;
    }
    TreeView::Node* node = nullptr;
    t.step(102, [&] {
        node = parent ? tvFolders->addChild(TreeView::key(parent), qs(key), name) : tvFolders->add(qs(key), name);
    });
    // Later categories must not take the restored key's id again.
    t.step(104, [&] {
        if (const auto id = keyId(key); id && *id >= NextNodeId.value())
            NextNodeId = Int16(static_cast<int>(*id + 1));
    });
    t.step(106, [&] { tvFolders->select(node); });
    t.step(108, [&] { tvFolders->ensureVisible(node); });
    if (node)
        afterTreeChange(t, 110);
}

void Form1::exportFile()
{
    const QString path = ctx_.prompts.chooseFile(tr("Export"), tr(FileFilter), true);
    if (path.isEmpty())
        return;
    const std::optional<ExchangeFormat> format = formatOfFileName(path.toStdString());
    if (!format) {
        ctx_.prompts.message(ProductName, tr("Choose a file name ending in .ics (iCalendar) or .csv."));
        return;
    }
    try {
        const std::string text = *format == ExchangeFormat::ICalendar
            ? exportICalendar(ctx_.store, dateFormat_.toStdString())
            : exportCsv(ctx_.store, dateFormat_.toStdString());
        // Written whole or not at all: an earlier file of that name is
        // replaced only by a complete one.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0
            || !file.commit())
            ctx_.prompts.message(ProductName, tr("%1 could not be written: %2").arg(path, file.errorString()));
    } catch (const AppError& e) {
        reportStoreFailure(ctx_.prompts, tr("The tasks could not be read for the export."), e);
    }
}

void Form1::chooseImportFile()
{
    const QString path = ctx_.prompts.chooseFile(tr("Import"), tr(FileFilter), false);
    if (!path.isEmpty())
        importFile(path);
}

void Form1::importFile(const QString& path, const std::function<void(ImportOutcome)>& tell)
{
    const auto told = [&tell](ImportOutcome outcome) {
        if (tell)
            tell(outcome);
    };
    if (session_->readOnly())
        told(ImportOutcome::Refused);
    if (refuseWhileReadOnly())
        return;
    session_->retryPending();
    if (session_->hasPending()) {
        told(ImportOutcome::Refused);
        ctx_.prompts.message(ProductName,
            tr("Changes are still waiting for the settings store; import the file once they are stored."));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        told(ImportOutcome::Failed);
        ctx_.prompts.message(ProductName, tr("%1 could not be read: %2").arg(path, file.errorString()));
        return;
    }
    // One byte past the limit is enough for the import to refuse the file.
    const QByteArray bytes = file.read(static_cast<qint64>(MaxImportBytes) + 1);
    const std::string contents(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const std::string selected = selectedCategoryKey();
    try {
        ImportResult result =
            brindlemark::importFile(ctx_.store, contents, dateFormat_.toStdString(), false, ctx_.uidRandom);
        if (result.failure) {
            told(ImportOutcome::Failed);
            ctx_.prompts.message(ProductName, tr("%1 was not imported: %2").arg(path, qs(*result.failure)));
            return;
        }
        if (!result.applied && !result.problems.empty()) {
            const QStringList lines = ImportLines::of(result.problems, result.format);
            const bool cancel = ctx_.prompts.ask(ProductName,
                tr("%1 has problems; what they name is left out:\n\n%2\n\nImport the other %3 tasks?")
                    .arg(path, lines.mid(0, 20).join(QLatin1Char('\n')))
                    .arg(result.tasksAdded),
                tr("Cancel"), tr("Import"));
            if (cancel) {
                told(ImportOutcome::Refused);
                return;
            }
            result = brindlemark::importFile(ctx_.store, contents, dateFormat_.toStdString(), true, ctx_.uidRandom);
        }
        // The import is this window's own change, one step of its history:
        // the window goes on from the values it wrote.
        StoreSession::Keys keys;
        for (const SettingChange& change : result.written)
            keys.push_back(change.key);
        history_->recordWritten(tr("Import"), result.written, selected);
        session_->wroteHere(result.written);
        if (!keys.empty())
            showStoreAsItIsNow(keys, selected);
        told(result.problems.empty() ? ImportOutcome::Imported : ImportOutcome::SomeLeftOut);
        QString summary = tr("Imported %1 tasks and %2 categories.").arg(result.tasksAdded).arg(result.categoriesAdded);
        if (result.tasksAlreadyThere > 0)
            summary += QLatin1Char(' ') + tr("%1 tasks of the file were already there and were not added again.").arg(result.tasksAlreadyThere);
        for (const QString& line : ImportLines::of(result.notices, result.format))
            summary += QLatin1Char('\n') + line;
        ctx_.prompts.message(ProductName, summary);
    } catch (const AppError& e) {
        told(ImportOutcome::Failed);
        reportStoreFailure(ctx_.prompts, tr("The file could not be imported; nothing of it was stored."), e);
        // Nothing was written, but another program may have changed what
        // the import read: the window shows, and guards, the store as it is.
        session_->changedElsewhere({});
        showStoreAsItIsNow({}, selected);
    }
}
