/*
 * Builds and parses category list keys of the form "<level>_Root_<id>" and "<level>_Sublist_<id>",
 * and writes and reads the tree of category nodes, each stored as text, key and parent key.
 * readTreeNodes reads records in order, so a parent is accepted only when its key appeared
 * earlier. Instead of failing, it collects a message for each record it drops or changes. It also
 * derives the next id to hand out from the largest id it accepted.
 */
#include "core/TreeNodesFormat.h"

#include <algorithm>
#include <set>

#include "core/Int16.h"
#include "core/StringSplit.h"

namespace brindlemark {

std::string rootKey(int id)
{
    return "1_Root_" + std::to_string(id);
}

std::string sublistKey(int level, int id)
{
    return std::to_string(level) + "_Sublist_" + std::to_string(id);
}

bool isCategoryListKey(std::string_view key)
{
    const auto digits = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // The key must split into exactly three parts at '_'. "2_Sublist_15" passes; "2_Sublist_15_x"
    // and "_Root_3" do not.
    const auto parts = splitViews(key, "_");
    return parts.size() == 3 && digits(parts[0]) && (parts[1] == "Root" || parts[1] == "Sublist") && digits(parts[2]);
}

long long keyLevel(std::string_view key)
{
    // The level is the leading number of the part before the first '_'. "2_Sublist_15" gives 2,
    // and a key without digits there gives 0.
    const auto parts = splitAll(key, "_");
    return parts.empty() ? 0 : leadingNumber(parts[0]);
}

std::optional<long long> keyId(std::string_view key)
{
    // The id is read from the third part, so "2_Sublist_15" gives 15. A key with fewer than three
    // parts has no id, and a third part without leading digits gives 0.
    const auto parts = splitAll(key, "_");
    if (parts.size() < 3)
        return std::nullopt;
    return leadingNumber(parts[2]);
}

bool containsTreeSeparator(std::string_view text)
{
    return text.find(TreeFieldSeparator) != std::string_view::npos
        || text.find(TreeRecordSeparator) != std::string_view::npos;
}

void appendNodeRecord(std::string& value, const NodeRecord& node)
{
    // The parent field is written even when it is empty, so the record reads back with three
    // fields and without the missing-parent message.
    value.append(node.text).append(TreeFieldSeparator).append(node.key).append(TreeFieldSeparator);
    value.append(node.parentKey).append(TreeRecordSeparator);
}

std::string writeTreeNodes(const std::vector<NodeRecord>& nodes)
{
    std::string value;
    for (const NodeRecord& node : nodes)
        appendNodeRecord(value, node);
    return value;
}

TreeLoad readTreeNodes(std::string_view value)
{
    TreeLoad load;
    std::set<std::string> keys;
    // Starts at 1, so a tree without usable ids hands out 2 next.
    long long largestId = 1;
    for (const std::string& record : splitAll(value, TreeRecordSeparator)) {
        if (record.empty())
            continue;
        const auto fields = splitAll(record, TreeFieldSeparator);
        // A record needs a non-empty key in its second field; its text may be empty.
        if (fields.size() < 2 || fields[1].empty()) {
            load.problems.push_back("\"" + record + "\" has no key and was left out.");
            continue;
        }
        NodeRecord node{fields[0], fields[1], fields.size() > 2 ? fields[2] : std::string()};
        // The first record with a given key is kept; later records with that key are dropped with
        // a message.
        if (keys.count(node.key)) {
            load.problems.push_back("\"" + record + "\" repeats the key " + node.key + " and was left out.");
            continue;
        }
        if (fields.size() < 3)
            load.problems.push_back("\"" + record + "\" has no parent field; it is shown as a top-level category.");
        // A parent must already have been read. A forward reference or a record naming itself
        // becomes top level, so the parents can form no cycle.
        if (!node.parentKey.empty() && !keys.count(node.parentKey)) {
            load.problems.push_back("\"" + record + "\" names a parent that is not an earlier category; it is shown as a top-level category.");
            node.parentKey.clear();
        }
        const auto id = keyId(node.key);
        if (!id)
            load.problems.push_back("The key of \"" + record + "\" has no id.");
        else if (*id > Int16::Max)
            load.problems.push_back("The id of \"" + record + "\" is larger than 32767.");
        else if (*id > largestId)
            largestId = *id;
        keys.insert(node.key);
        load.nodes.push_back(std::move(node));
    }
    // One more than the largest id, but never past the 16-bit range: the
    // category commands report the overflow when they need a new id.
    load.nextNodeId = static_cast<int>(std::min<long long>(largestId + 1, Int16::Max));
    return load;
}

}  // namespace brindlemark
