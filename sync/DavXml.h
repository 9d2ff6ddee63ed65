#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace brindlemark {

// The request bodies sync sends.
QByteArray collectionPropfindBody();  // resource type, sync-token, supported components
QByteArray listingPropfindBody();     // resource type and ETag of each member
QByteArray syncCollectionBody(const QString& token);  // RFC 6578; an empty token lists every member
QByteArray multigetBody(const QStringList& hrefs);    // RFC 4791 calendar-multiget: ETag and data

// One DAV:response of a 207 Multi-Status, with the properties its
// successful propstats carried.
struct DavEntry {
    QString href;     // as the server wrote it
    int status = 0;   // the response's own status (a member removed since a sync-token: 404), 0 when none
    std::optional<QByteArray> etag;
    std::optional<QByteArray> calendarData;
    std::optional<QString> syncToken;
    bool isCollection = false;
    bool isCalendar = false;
    // The components a calendar takes, when the server says.
    std::optional<QStringList> components;
};

struct Multistatus {
    std::vector<DavEntry> entries;
    std::optional<QString> syncToken;  // the report's new token
};

// Nothing when the body is no DAV:multistatus, or one that declares a
// document type or nests deeper than any answer does.
std::optional<Multistatus> readMultistatus(const QByteArray& body);

// The status code of an HTTP status line ("HTTP/1.1 404 Not Found"), 0 when none.
int statusOfLine(const QString& line);

// A href as a decoded path, so that two spellings of one member compare equal.
QString hrefPath(const QString& href);

}  // namespace brindlemark
