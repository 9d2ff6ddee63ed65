#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/SettingsStore.h"
#include "core/TreeNodesFormat.h"
#include "exchange/ImportBatch.h"

namespace brindlemark {

// The store's tree as the window shows it, and the value new categories
// are appended to, so records it could not read are kept as they are.
struct TargetTree {
    std::vector<NodeRecord> nodes;
    std::string value;
    int nextNodeId = 1;
    // Whether the store holds the value; while it does not, the window shows
    // the default tree.
    bool stored = false;
    // The value exactly as read, which a new tree may only be written over.
    std::optional<std::string> storedValue;
};

TargetTree readTargetTree(const SettingsStore& store);

// Every category tasks arriving from elsewhere see: the stored ones, then
// the ones they make.
struct PlannedCategory {
    std::string text;
    std::string key;        // empty for a new one until keys are given out
    int parent = -1;        // index into the list, -1 for a top-level one
    bool stored = true;
    std::string fileKey;    // the key the file gave a new one
    long long level = 1;
};

// Finds the category of each incoming path, level by level under the
// parent found for the level above: the category of the same key with the
// same name and parent; else the first stored one under the parent with the
// same name; else one planned here for the same key; else a new one.
class CategoryPlan {
public:
    explicit CategoryPlan(const TargetTree& tree);

    // The index of the path's category in all(), planning new ones as needed.
    int find(const IncomingPath& path);

    const std::vector<PlannedCategory>& all() const { return all_; }
    std::size_t storedCount() const { return storedCount_; }
    std::size_t newCount() const { return all_.size() - storedCount_; }

    // Gives the new categories their keys: the file's own where it is free
    // (not in the tree, no stored tasks, an id no category has, the form a
    // new category at that level takes), else a fresh one past every id in
    // use. Raises the overflow error when the ids run out.
    void giveKeys(const SettingsStore& store, int nextNodeId);

    // The tree's value with the new categories appended, once they have keys.
    std::string treeValue(const TargetTree& tree) const;

private:
    int child(int parent, const IncomingLevel& level);

    std::vector<PlannedCategory> all_;
    std::size_t storedCount_ = 0;
    // The first category of each kind of match, so that finding one does
    // not grow with the number of categories: by parent, name and key and
    // by parent and name among the stored ones, by parent, name and the
    // file's key among the planned ones.
    std::map<std::tuple<int, std::string, std::string>, int> storedByKey_;
    std::map<std::pair<int, std::string>, int> storedByName_;
    std::map<std::tuple<int, std::string, std::string>, int> plannedByKey_;
};

}  // namespace brindlemark
