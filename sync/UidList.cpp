/*
 * Keeps each task row's UID list under its category's key, joined by ';' in row order, and gives
 * new rows random UUIDs; readUids refuses a list whose count does not match the rows.
 */
#include "sync/UidList.h"

#include <QUuid>

#include "core/StringSplit.h"

namespace brindlemark {

std::string uidsKeyOf(const std::string& categoryKey)
{
    return categoryKey + " UIDs";
}

std::optional<std::vector<std::string>> readUids(std::string_view value, std::size_t rows)
{
    std::vector<std::string> uids;
    if (!value.empty())
        uids = splitAll(value, ";");
    // For example, "a;b" read for three rows gives nothing, and so does an empty value for any
    // non-zero row count.
    if (uids.size() != rows)
        return std::nullopt;
    return uids;
}

std::string joinUids(const std::vector<std::string>& uids)
{
    std::string value;
    for (std::size_t i = 0; i < uids.size(); ++i) {
        if (i > 0)
            value += ';';
        value += uids[i];
    }
    return value;
}

std::string freshUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

}  // namespace brindlemark
