/*
 * Builds the request bodies sync sends and reads 207 Multi-Status answers. readMultistatus first
 * walks the body with plain, which refuses a document type, an entity reference, broken XML or
 * nesting past MostDepth, and only then reads it again from the start. The second pass goes
 * multistatus, response, propstat, prop, and readResponse keeps a propstat's properties only when
 * its status is a 2xx. Elements are matched by namespace URI and local name, so any prefixes the
 * server picks work, and unknown elements are skipped whole.
 */
#include "sync/DavXml.h"

#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

namespace brindlemark {

namespace {

const QString Dav = QStringLiteral("DAV:");
const QString CalDav = QStringLiteral("urn:ietf:params:xml:ns:caldav");
// Deeper than any server's answer goes: a multistatus, its response,
// propstat, prop, a property and what that property holds.
constexpr int MostDepth = 32;

// HTML escaping covers &, <, > and quotes, so a token or href holding them stays one text node in
// the body.
QByteArray escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

bool is(const QXmlStreamReader& xml, const QString& ns, const char* name)
{
    return xml.namespaceUri() == ns && xml.name() == QLatin1String(name);
}

void readProp(QXmlStreamReader& xml, DavEntry& entry)
{
    // Stops at prop's end tag; each known property reads up to its own end tag, and any other is
    // skipped.
    while (xml.readNextStartElement()) {
        if (is(xml, Dav, "getetag")) {
            // IncludeChildElements keeps the text even when the server wraps it in child elements,
            // where the default mode would raise an error.
            entry.etag = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().toUtf8();
        } else if (is(xml, CalDav, "calendar-data")) {
            // Calendar data is kept untrimmed, as the server sent it.
            entry.calendarData = xml.readElementText(QXmlStreamReader::IncludeChildElements).toUtf8();
        } else if (is(xml, Dav, "sync-token")) {
            entry.syncToken = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (is(xml, Dav, "resourcetype")) {
            while (xml.readNextStartElement()) {
                // The flags are ORed, so the order of resourcetype's children does not matter.
                entry.isCollection = entry.isCollection || is(xml, Dav, "collection");
                entry.isCalendar = entry.isCalendar || is(xml, CalDav, "calendar");
                xml.skipCurrentElement();
            }
        } else if (is(xml, CalDav, "supported-calendar-component-set")) {
            QStringList names;
            while (xml.readNextStartElement()) {
                if (is(xml, CalDav, "comp"))
                    names << xml.attributes().value(QStringLiteral("name")).toString().toUpper();
                xml.skipCurrentElement();
            }
            // Set even when no comp was found, so an empty set stays distinct from a property the
            // server did not give.
            entry.components = names;
        } else {
            xml.skipCurrentElement();
        }
    }
}

// Whether the body can be read as it is: no document type, so no entity
// is ever declared, let alone expanded, and no nesting beyond MostDepth.
bool plain(const QByteArray& body)
{
    QXmlStreamReader xml(body);
    int depth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return false;
        case QXmlStreamReader::StartElement:
            // With MostDepth 32, a 33rd element open inside the others is refused.
            if (++depth > MostDepth)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // A body the reader cannot finish, such as broken XML, is refused as well.
    return !xml.hasError();
}

DavEntry readResponse(QXmlStreamReader& xml)
{
    DavEntry entry;
    while (xml.readNextStartElement()) {
        if (is(xml, Dav, "href")) {
            entry.href = xml.readElementText().trimmed();
        } else if (is(xml, Dav, "status")) {
            entry.status = statusOfLine(xml.readElementText());
        } else if (is(xml, Dav, "propstat")) {
            // The properties count only when their propstat's status is a
            // success; a server names the ones it lacks in one of 404.
            const DavEntry before = entry;
            int status = 0;
            while (xml.readNextStartElement()) {
                if (is(xml, Dav, "prop"))
                    readProp(xml, entry);
                else if (is(xml, Dav, "status"))
                    status = statusOfLine(xml.readElementText());
                else
                    xml.skipCurrentElement();
            }
            if (status < 200 || status >= 300)
                entry = before;
        } else {
            xml.skipCurrentElement();
        }
    }
    return entry;
}

}  // namespace

QByteArray collectionPropfindBody()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop>"
        "<d:resourcetype/><d:sync-token/><c:supported-calendar-component-set/>"
        "</d:prop></d:propfind>");
}

QByteArray listingPropfindBody()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:resourcetype/><d:getetag/></d:prop></d:propfind>");
}

QByteArray syncCollectionBody(const QString& token)
{
    // The token goes in escaped; an empty token leaves the element empty.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>"
        + escaped(token)
        + "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop></d:sync-collection>";
}

QByteArray multigetBody(const QStringList& hrefs)
{
    QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<c:calendar-multiget xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                      "<d:prop><d:getetag/><c:calendar-data/></d:prop>";
    for (const QString& href : hrefs)
        body += "<d:href>" + escaped(href) + "</d:href>";
    return body + "</c:calendar-multiget>";
}

std::optional<Multistatus> readMultistatus(const QByteArray& body)
{
    if (!plain(body))
        return std::nullopt;
    // A fresh reader, since plain used up its own.
    QXmlStreamReader xml(body);
    // Any other root element gives nothing.
    if (!xml.readNextStartElement() || !is(xml, Dav, "multistatus"))
        return std::nullopt;
    Multistatus result;
    while (xml.readNextStartElement()) {
        if (is(xml, Dav, "response"))
            result.entries.push_back(readResponse(xml));
        else if (is(xml, Dav, "sync-token"))
            result.syncToken = xml.readElementText().trimmed();
        else
            xml.skipCurrentElement();
    }
    // A parse error part way drops the whole answer, not just the entries after it.
    if (xml.hasError())
        return std::nullopt;
    return result;
}

int statusOfLine(const QString& line)
{
    // Compiled once; "HTTP/1.1 404 Not Found" gives 404, and a line without three digits after the
    // version gives 0.
    static const QRegularExpression pattern(QStringLiteral("^\\s*HTTP/\\S+\\s+(\\d{3})"));
    const QRegularExpressionMatch match = pattern.match(line);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString hrefPath(const QString& href)
{
    // Only the path part, fully decoded, so a query or fragment never takes part in the
    // comparison.
    return QUrl(href).path(QUrl::FullyDecoded);
}

}  // namespace brindlemark
