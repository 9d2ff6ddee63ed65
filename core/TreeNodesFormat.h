#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlemark {

inline constexpr const char* TreeNodesKey = "Tree Nodes";
// What GetSetting returns for an absent tree; it is never written.
inline constexpr std::string_view DefaultTreeNodes = "Work;Home;Other";

// The stored tree's separators: between a category's fields, and after
// each category.
inline constexpr std::string_view TreeFieldSeparator = ";";
inline constexpr std::string_view TreeRecordSeparator = "^";

// One category: text ";" key ";" parent key, followed by "^" when stored.
struct NodeRecord {
    std::string text;
    std::string key;
    std::string parentKey;  // empty for a top-level category
    bool operator==(const NodeRecord&) const = default;
};

// Key of a top-level category: "1_Root_" + id.
std::string rootKey(int id);
// Key of a subcategory at the given level: level + "_Sublist_" + id.
std::string sublistKey(int level, int id);

// "<level>_Root_<id>" or "<level>_Sublist_<id>", nothing more: the key of
// a category's task list, which stays stored after the category is deleted.
// The kept copies ("1_Root_1 Backup") and the other settings are not.
bool isCategoryListKey(std::string_view key);

// The parts of a key split at "_": the numeric value of the first part
// (the level) and of the third part (the id). A key with fewer than three
// parts has no id.
long long keyLevel(std::string_view key);
std::optional<long long> keyId(std::string_view key);

// A category name must not hold the stored tree's separators.
bool containsTreeSeparator(std::string_view text);

// Appends one record followed by "^".
void appendNodeRecord(std::string& value, const NodeRecord& node);

// The TreeNodesValue of the nodes, in collection order.
std::string writeTreeNodes(const std::vector<NodeRecord>& nodes);

// A stored tree made ready to build. Every record that can be built is
// kept, in order; a node whose parent is not an earlier node becomes a
// top-level node. Records that could not be read as stored are named in
// problems, so the caller can tell the user and keep the original value.
struct TreeLoad {
    std::vector<NodeRecord> nodes;
    int nextNodeId = 1;
    std::vector<std::string> problems;
};

TreeLoad readTreeNodes(std::string_view value);

}  // namespace brindlemark
