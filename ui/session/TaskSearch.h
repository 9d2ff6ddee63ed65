#pragma once

#include <QDate>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SettingsStore.h"

// One task found: where it is stored and what the Find window shows of it.
struct FoundTask {
    QString categoryKey;
    // "Work › Calls"; for a category no longer in the tree, a name made of
    // its first task's text.
    QString categoryPath;
    // The task's place in its category as the main window lists it: the
    // stored records, empty ones left out, counted from 1.
    int row = 0;
    QString task;
    QString dueDate;  // as stored
    bool done = false;
    bool deletedCategory = false;
    bool pastDue = false;  // the due date is before today
};

// The stored tasks of every category, those of deleted categories
// included, read once from the store so that each keystroke only scans.
// Matching ignores case and accents: the task texts and notes are folded
// once here and each query is folded the same way.
class TaskSearch {
public:
    // Searches nothing.
    TaskSearch() = default;
    // Reads the tree and every category's task list; store failures are
    // raised as AppError. Due dates are read in `dateFormat`.
    TaskSearch(const brindlemark::SettingsStore& store, const QString& dateFormat);

    // A key's value as the caller sees it; nothing for an absent key.
    using Read = std::function<std::optional<std::string>(const std::string& key)>;
    // The categories of the tree only, their values read through `read`:
    // what the reminder counts, which may be changes not yet stored.
    TaskSearch(const Read& read, const QString& dateFormat);

    struct Results {
        // At most the limit asked for, in the tree's order (deleted
        // categories last), then in row order.
        std::vector<FoundTask> tasks;
        // Every task that matched.
        std::size_t total = 0;
    };

    // The tasks whose text or notes contain `text`, ignoring case and
    // accents; nothing for a text that folds to nothing.
    Results find(const QString& text, QDate today, std::size_t limit) const;

    // The tasks not done that are due on `today` or before, in the
    // categories of the tree.
    Results dueBy(QDate today, std::size_t limit) const;

    std::size_t taskCount() const { return tasks_.size(); }

    // The text as it is matched: compatibility decomposition, combining
    // marks dropped, case folded.
    static QString fold(const QString& text);

    // The separator between the names of a category path.
    static const QString PathSeparator;

private:
    struct Category {
        QString key;
        QString path;
        bool deleted = false;
        std::string value;  // the stored task list, which the spans below point into
    };
    struct Span {
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    struct Task {
        std::size_t category = 0;
        int row = 0;
        Span text;
        Span dueDate;
        bool done = false;
    };

    std::vector<std::string> addTree(const Read& read);
    void addCategory(QString key, QString path, bool deleted, std::string value);
    FoundTask found(std::size_t task, QDate today) const;
    std::string_view view(const Task& task, Span span) const;

    QString dateFormat_;
    std::vector<Category> categories_;
    std::vector<Task> tasks_;
    // Every task's folded text and notes, each ended by a NUL that no
    // folded query holds, so a match never runs from one into the next.
    std::string folded_;
    // Where each task's folded texts start in folded_, with the end of the
    // buffer last.
    std::vector<std::size_t> starts_;
};
