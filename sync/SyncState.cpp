/*
 * Turns a SyncState into its stored text and back. Writing puts the header first, then the URL and
 * Token lines, then one tab-separated line per entry, each field passed through encodePiece.
 * Reading splits the value into lines and tab-separated pieces and decodes each piece. It refuses
 * the whole value, rather than any part of it, when anything does not match.
 */
#include "sync/SyncState.h"

#include <vector>

#include "core/StringSplit.h"
#include "exchange/ICalendarFormat.h"

namespace brindlemark {

namespace {

constexpr std::string_view Header = "Brindlemark Sync State 1";
constexpr std::string_view UrlField = "URL";
constexpr std::string_view TokenField = "Token";

void appendLine(std::string& out, const std::vector<std::string_view>& fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += '\t';
        out += encodePiece(fields[i]);
    }
    out += '\n';
}

}  // namespace

std::string writeSyncState(const SyncState& state)
{
    std::string out(Header);
    out += '\n';
    appendLine(out, {UrlField, state.url});
    appendLine(out, {TokenField, state.token});
    // The entries map is ordered, so lines come out sorted by UID. An absent pending hash is
    // written as an empty field, which reading turns back into nullopt; that is why a pending hash
    // is never empty.
    for (const auto& [uid, entry] : state.entries)
        appendLine(out, {uid, entry.href, entry.etag, entry.hash, entry.pending.value_or("")});
    return out;
}

std::optional<SyncState> readSyncState(std::string_view value)
{
    std::vector<std::string_view> lines = splitViews(value, "\n");
    // Drops the empty last piece left by the final newline, so it is not read as an entry line.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    // Fewer than three lines means the URL or Token line is missing.
    if (lines.size() < 3 || lines[0] != Header)
        return std::nullopt;
    auto fieldsOf = [](std::string_view line) -> std::optional<std::vector<std::string>> {
        std::vector<std::string> fields;
        for (const std::string_view piece : splitViews(line, "\t")) {
            auto decoded = decodePiece(piece);
            // One piece that cannot be decoded makes the whole value unreadable.
            if (!decoded)
                return std::nullopt;
            fields.push_back(std::move(*decoded));
        }
        return fields;
    };
    SyncState state;
    const auto url = fieldsOf(lines[1]);
    const auto token = fieldsOf(lines[2]);
    if (!url || url->size() != 2 || (*url)[0] != UrlField || !token || token->size() != 2 || (*token)[0] != TokenField)
        return std::nullopt;
    state.url = (*url)[1];
    state.token = (*token)[1];
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const auto fields = fieldsOf(lines[i]);
        if (!fields || fields->size() != 5 || (*fields)[0].empty())
            return std::nullopt;
        SyncEntry entry{(*fields)[1], (*fields)[2], (*fields)[3], std::nullopt};
        if (!(*fields)[4].empty())
            entry.pending = (*fields)[4];
        // A UID listed twice makes the value unreadable, rather than keeping either line.
        if (!state.entries.emplace((*fields)[0], std::move(entry)).second)
            return std::nullopt;
    }
    return state;
}

}  // namespace brindlemark
