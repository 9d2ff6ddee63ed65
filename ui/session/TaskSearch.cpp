/*
 * Builds a search index over a store's task lists. Each task's text and notes are folded and
 * appended to one UTF-8 buffer, each ending in NUL, and starts_ records where each task begins,
 * with a final entry at the buffer's end. Tasks keep offsets into their category's stored value
 * rather than copies of their fields. find searches the buffer byte by byte for the folded query
 * and maps each hit back to its task through starts_. dueBy scans the tasks' due dates. The store
 * constructor also indexes deleted categories, after the tree's.
 */
#include "ui/session/TaskSearch.h"

#include <QByteArray>
#include <QCoreApplication>
#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

#include "core/StringSplit.h"
#include "core/TaskListFormat.h"
#include "core/TreeNodesFormat.h"
#include "ui/seams/RegionalDate.h"
#include "ui/seams/WindowKit.h"

using namespace brindlemark;

const QString TaskSearch::PathSeparator = QStringLiteral(" \u203A ");

namespace {

// The most characters of a task's text that name its deleted category.
constexpr qsizetype MostNamed = 40;

// The tree the main window shows for this store, the three first-start
// categories included while none is stored.
std::vector<NodeRecord> storedTree(const TaskSearch::Read& read)
{
    // A missing tree key reads as the default, so a missing key and a stored default both give the
    // three first-start categories.
    const std::string value = read(TreeNodesKey).value_or(std::string(DefaultTreeNodes));
    if (value == DefaultTreeNodes)
        return {{"Work", rootKey(1), {}}, {"Home", rootKey(2), {}}, {"Other", rootKey(3), {}}};
    return readTreeNodes(value).nodes;
}

struct PlacedNode {
    const NodeRecord* node;
    QString path;
};

// The nodes in the order the tree shows them, each subcategory under its
// parent; a stack rather than recursion, as a stored tree may nest
// thousands of levels deep.
std::vector<PlacedNode> inTreeOrder(const std::vector<NodeRecord>& nodes)
{
    // Roots have an empty parentKey; a node is placed only if it can be reached from the roots.
    std::map<std::string, std::vector<std::size_t>> children;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        children[nodes[i].parentKey].push_back(i);
    std::vector<PlacedNode> placed;
    std::vector<std::pair<std::size_t, QString>> pending;  // node, its parent's path
    const auto pushChildren = [&](const std::string& parentKey, const QString& parentPath) {
        const auto found = children.find(parentKey);
        if (found == children.end())
            return;
        // Children are pushed in reverse so the stack pops them in stored order. Each popped
        // node's children go on top, giving parents before children, depth first.
        for (auto child = found->second.rbegin(); child != found->second.rend(); ++child)
            pending.emplace_back(*child, parentPath);
    };
    pushChildren({}, {});
    while (!pending.empty()) {
        auto [index, parentPath] = std::move(pending.back());
        pending.pop_back();
        const NodeRecord& node = nodes[index];
        // For example, "Clients" under "Work" gets the path "Work › Clients".
        QString path = parentPath.isEmpty() ? qs(node.text) : parentPath + TaskSearch::PathSeparator + qs(node.text);
        placed.push_back({&node, path});
        pushChildren(node.key, path);
    }
    return placed;
}

// Appends the folded text as UTF-8. NUL ends each folded text in the
// buffer, so one inside a text or a query becomes a space.
void appendUtf8(std::string& out, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const std::size_t from = out.size();
    out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Only the bytes just appended are touched.
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), '\0', ' ');
}

// Most stored text is ASCII, which folds to its lower case unchanged
// otherwise; only the rest pays for normalisation.
void appendFolded(std::string& out, std::string_view text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        appendUtf8(out, TaskSearch::fold(qs(text)));
        return;
    }
    const std::size_t from = out.size();
    out.resize(from + text.size());
    std::transform(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(from), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c == '\0' ? ' ' : c;
    });
}

const char* findBytes(const char* haystack, std::size_t size, const std::string& needle)
{
#if defined(__GLIBC__)
    // glibc's memmem is several times faster than a generic search here.
    return static_cast<const char*>(memmem(haystack, size, needle.data(), needle.size()));
#else
    const std::string_view text(haystack, size);
    const std::size_t at = text.find(needle);
    return at == std::string_view::npos ? nullptr : haystack + at;
#endif
}

}  // namespace

QString TaskSearch::fold(const QString& text)
{
    // NFKD splits "É" into "E" plus a combining mark and "ﬁ" into "fi"; marks are dropped and the
    // rest case-folded, so "É" matches "e".
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString bare;
    bare.reserve(decomposed.size());
    for (const char32_t c : QStringView(decomposed).toUcs4())
        if (!QChar::isMark(c))
            bare.append(QChar::fromUcs4(c));
    return bare.toCaseFolded();
}

TaskSearch::TaskSearch(const Read& read, const QString& dateFormat) : dateFormat_(dateFormat)
{
    addTree(read);
    // This final start makes starts_[task + 1] valid for the last task.
    starts_.push_back(folded_.size());
}

std::vector<std::string> TaskSearch::addTree(const Read& read)
{
    const std::vector<NodeRecord> tree = storedTree(read);
    std::vector<std::string> liveKeys;
    for (const PlacedNode& placed : inTreeOrder(tree)) {
        liveKeys.push_back(placed.node->key);
        if (std::optional<std::string> value = read(placed.node->key))
            addCategory(qs(placed.node->key), placed.path, false, std::move(*value));
    }
    return liveKeys;
}

TaskSearch::TaskSearch(const SettingsStore& store, const QString& dateFormat) : dateFormat_(dateFormat)
{
    std::vector<std::string> liveKeys = addTree([&store](const std::string& key) { return store.read(key); });
    // Sorted for the binary_search that picks out list keys the tree no longer names.
    std::sort(liveKeys.begin(), liveKeys.end());
    std::vector<std::string> deleted;
    for (std::string& key : store.keys())
        if (isCategoryListKey(key) && !std::binary_search(liveKeys.begin(), liveKeys.end(), key))
            deleted.push_back(std::move(key));
    // Keys are ordered by keyLevel, then keyId, then the key itself, so the result does not depend
    // on the order of store.keys().
    std::sort(deleted.begin(), deleted.end(), [](const std::string& a, const std::string& b) {
        return std::tuple(keyLevel(a), keyId(a), a) < std::tuple(keyLevel(b), keyId(b), b);
    });
    for (const std::string& key : deleted) {
        std::optional<std::string> value = store.read(key);
        if (!value)
            continue;
        const std::size_t firstTask = tasks_.size();
        addCategory(qs(key), QString(), true, std::move(*value));
        // A deleted category has no name left; the user knows it by its
        // tasks, never by the key it was stored under.
        if (firstTask < tasks_.size()) {
            QString text = qs(view(tasks_[firstTask], tasks_[firstTask].text)).simplified();
            // simplified() collapses whitespace. A longer text is cut to 39 characters plus an
            // ellipsis, so at most 40 are shown. A category with no listed task keeps an empty
            // path.
            if (text.size() > MostNamed)
                text = text.left(MostNamed - 1) + QChar(0x2026);
            categories_.back().path =
                QCoreApplication::translate("FindWindow", "a deleted category, first task \"%1\"").arg(text);
        }
    }

    starts_.push_back(folded_.size());
}

void TaskSearch::addCategory(QString key, QString path, bool deleted, std::string value)
{
    const std::size_t index = categories_.size();
    categories_.push_back({std::move(key), std::move(path), deleted, std::move(value)});
    const std::string& stored = categories_.back().value;
    // Rows count from 1 over non-empty records only, matching the window's row numbers.
    int row = 0;
    for (const std::string_view record : splitTaskRecordViews(stored)) {
        // The main window lists no row for an empty record.
        if (record.empty())
            continue;
        const std::vector<std::string_view> fields = splitTaskFieldViews(record);
        const auto text = [&](std::size_t f) { return f < fields.size() ? fields[f] : std::string_view(); };
        const auto span = [&](std::size_t f) {
            // Offsets rather than views stay valid when categories_ grows and moves its strings.
            return f < fields.size() ? Span{static_cast<std::size_t>(fields[f].data() - stored.data()), fields[f].size()}
                                     : Span{};
        };
        // Text and notes each end in NUL, and the query can hold none, so a match never spans two
        // fields or two tasks.
        starts_.push_back(folded_.size());
        appendFolded(folded_, text(FieldTask));
        folded_ += '\0';
        appendFolded(folded_, text(FieldNotes));
        folded_ += '\0';
        tasks_.push_back({index, ++row, span(FieldTask), span(FieldDueDate), text(FieldDone) == DoneMark});
    }
}

std::string_view TaskSearch::view(const Task& task, Span span) const
{
    return std::string_view(categories_[task.category].value).substr(span.offset, span.length);
}

FoundTask TaskSearch::found(std::size_t index, QDate today) const
{
    const Task& task = tasks_[index];
    const Category& category = categories_[task.category];
    FoundTask out;
    out.categoryKey = category.key;
    out.categoryPath = category.path;
    out.row = task.row;
    out.task = qs(view(task, task.text));
    out.dueDate = qs(view(task, task.dueDate));
    out.done = task.done;
    out.deletedCategory = category.deleted;
    const std::optional<QDate> due = RegionalDate::fromTextIn(out.dueDate, dateFormat_);
    // A due date that does not parse in the date format is never past due.
    out.pastDue = due && *due < today;
    return out;
}

TaskSearch::Results TaskSearch::find(const QString& text, QDate today, std::size_t limit) const
{
    Results results;
    std::string needle;
    appendUtf8(needle, fold(text));
    // A query that folds to nothing, such as combining marks alone, finds nothing.
    if (needle.empty() || tasks_.empty())
        return results;
    const char* const buffer = folded_.data();
    const std::size_t size = folded_.size();
    std::size_t at = 0;
    std::size_t task = 0;
    while (const char* hit = findBytes(buffer + at, size - at, needle)) {
        const auto position = static_cast<std::size_t>(hit - buffer);
        // Hits arrive in increasing order, so the search starts from the previous task. With
        // starts 0, 12 and 30, a hit at 15 gives upper_bound at 30, index 2, and minus 1 gives
        // task 1.
        task = static_cast<std::size_t>(
            std::upper_bound(starts_.begin() + static_cast<std::ptrdiff_t>(task), starts_.end(), position)
            - starts_.begin() - 1);
        // total keeps counting matching tasks beyond limit.
        if (results.tasks.size() < limit)
            results.tasks.push_back(found(task, today));
        ++results.total;
        // One result per task, however often it matches.
        at = starts_[task + 1];
    }
    return results;
}

TaskSearch::Results TaskSearch::dueBy(QDate today, std::size_t limit) const
{
    Results results;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        const Task& task = tasks_[i];
        // The reminder counts the categories of the tree only.
        if (task.done || task.dueDate.length == 0 || categories_[task.category].deleted)
            continue;
        const std::optional<QDate> due = RegionalDate::fromTextIn(qs(view(task, task.dueDate)), dateFormat_);
        // Due on or before today counts; a due date that does not parse is skipped.
        if (!due || *due > today)
            continue;
        if (results.tasks.size() < limit)
            results.tasks.push_back(found(i, today));
        ++results.total;
    }
    return results;
}
