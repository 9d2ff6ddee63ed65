/*
 * Tests readMultistatus, which turns a WebDAV multistatus answer into per-response entries and an
 * answer-level sync token, and returns nothing for any other body. Each entry carries the href,
 * ETag, status, collection and calendar flags, supported components, sync token and calendar data
 * that its 200 propstat holds. The same file checks the request bodies that syncCollectionBody and
 * multigetBody build, and statusOfLine, which reads the code from an HTTP status line.
 */
#include <gtest/gtest.h>

#include "sync/DavXml.h"

using namespace brindlemark;

TEST(DavXml, ReadsAListingWhateverPrefixesTheServerUses)
{
    // Radicale writes DAV: as the default namespace, Nextcloud as d:; a
    // property the server lacks comes in a propstat of its own with 404.
    const QByteArray radicale =
        "<?xml version='1.0' encoding='utf-8'?>\n"
        "<multistatus xmlns=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
        "<response><href>/alice/tasks/</href><propstat><prop><resourcetype><C:calendar /><collection /></resourcetype>"
        "<sync-token>http://radicale.org/ns/sync/abc</sync-token><C:supported-calendar-component-set>"
        "<C:comp name=\"VTODO\" /></C:supported-calendar-component-set></prop><status>HTTP/1.1 200 OK</status></propstat>"
        "</response></multistatus>";
    const QByteArray nextcloud =
        "<?xml version=\"1.0\"?>\n"
        "<d:multistatus xmlns:d=\"DAV:\" xmlns:cal=\"urn:ietf:params:xml:ns:caldav\">"
        "<d:response><d:href>/remote.php/dav/calendars/bob/tasks/a%20b.ics</d:href>"
        "<d:propstat><d:prop><d:getetag>&quot;9f&quot;</d:getetag><d:resourcetype/></d:prop>"
        "<d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
        "<d:propstat><d:prop><cal:calendar-data/></d:prop><d:status>HTTP/1.1 404 Not Found</d:status></d:propstat>"
        "</d:response></d:multistatus>";

    // A resourcetype holding both calendar and collection sets both flags, and each comp name
    // becomes one entry of components.
    const auto one = readMultistatus(radicale);
    ASSERT_TRUE(one);
    ASSERT_EQ(one->entries.size(), 1u);
    EXPECT_TRUE(one->entries[0].isCalendar);
    EXPECT_TRUE(one->entries[0].isCollection);
    EXPECT_EQ(one->entries[0].syncToken, QStringLiteral("http://radicale.org/ns/sync/abc"));
    EXPECT_EQ(one->entries[0].components, QStringList{QStringLiteral("VTODO")});

    // The &quot; entities in getetag come back as literal quote marks, which are kept as part of
    // the ETag.
    const auto two = readMultistatus(nextcloud);
    ASSERT_TRUE(two);
    ASSERT_EQ(two->entries.size(), 1u);
    EXPECT_EQ(two->entries[0].etag, QByteArray("\"9f\""));
    // calendar-data sits only in the 404 propstat, so it counts as absent rather than as an empty
    // body; an empty resourcetype means no collection.
    EXPECT_FALSE(two->entries[0].calendarData);
    EXPECT_FALSE(two->entries[0].isCollection);
    // hrefPath percent-decodes the href, turning %20 into a space.
    EXPECT_EQ(hrefPath(two->entries[0].href), QStringLiteral("/remote.php/dav/calendars/bob/tasks/a b.ics"));
}

TEST(DavXml, ReadsTheChangesSinceAToken)
{
    // The second response has no propstat and only a status of its own, the form in which a
    // changed-since answer reports a removed object.
    const QByteArray body =
        "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
        "<d:response><d:href>/c/changed.ics</d:href><d:propstat><d:prop><d:getetag>\"2\"</d:getetag>"
        "<c:calendar-data><![CDATA[BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n]]></c:calendar-data></d:prop>"
        "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
        "<d:response><d:href>/c/removed.ics</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>"
        "<d:sync-token>http://example.com/sync/42</d:sync-token></d:multistatus>";

    const auto answer = readMultistatus(body);

    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->entries.size(), 2u);
    // XML reads every line end as a line feed, CDATA included; iCalendar
    // readers take either.
    EXPECT_EQ(answer->entries[0].calendarData, QByteArray("BEGIN:VCALENDAR\nEND:VCALENDAR\n"));
    // For the second response, the status number is read from the status line placed directly in
    // the response.
    EXPECT_EQ(answer->entries[1].status, 404);
    // A sync-token that follows the responses belongs to the whole answer, not to any entry.
    EXPECT_EQ(answer->syncToken, QStringLiteral("http://example.com/sync/42"));
}

TEST(DavXml, AnythingButAMultistatusIsNoAnswer)
{
    // The third body is a multistatus cut off mid-document, so a truncated answer is refused as a
    // whole rather than yielding the entries it began.
    for (const QByteArray& body : {QByteArray(), QByteArray("<html>Login</html>"),
             QByteArray("<d:multistatus xmlns:d=\"DAV:\"><d:response>"), QByteArray("not xml")})
        EXPECT_FALSE(readMultistatus(body)) << body.constData();
}

TEST(DavXml, AnAnswerWithADocumentTypeOrNestedBeyondReasonIsNoAnswer)
{
    // A declared entity is never expanded, however small: the same
    // mechanism, nested, grows a few bytes into gigabytes, and an external
    // one reads a file of this machine into the answer.
    const QByteArray member = "<d:response><d:href>/c/&x;.ics</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag>"
                              "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
    const QByteArray open = "<d:multistatus xmlns:d=\"DAV:\">";
    // Entity a is ten characters, and each of b through j refers to the one before three times, so
    // j expands to 10 × 3^9 = 196,830 characters; x, used in the href, refers to j.
    QByteArray laughs = "<!DOCTYPE d:multistatus [<!ENTITY a \"aaaaaaaaaa\">";
    for (char level = 'b'; level <= 'j'; ++level)
        laughs += QByteArray("<!ENTITY ") + level + " \"" + QByteArray("&") + char(level - 1) + ";" + QByteArray("&") + char(level - 1)
            + ";&" + char(level - 1) + ";\">";
    laughs += "<!ENTITY x \"&j;\">]>";
    // Apart from 5,000 nested empty elements inside prop, this body is a valid multistatus, so
    // only its depth can make it fail.
    QByteArray deep = open + "<d:response><d:href>/c/a.ics</d:href><d:propstat><d:prop>";
    for (int i = 0; i < 5000; ++i)
        deep += "<d:x>";
    for (int i = 0; i < 5000; ++i)
        deep += "</d:x>";
    deep += "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>";

    const struct {
        const char* what;
        QByteArray body;
    } cases[] = {
        {"an internal entity", "<!DOCTYPE d:multistatus [<!ENTITY x \"evil\">]>" + open + member + "</d:multistatus>"},
        {"an external entity", "<!DOCTYPE d:multistatus [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>" + open + member
                + "</d:multistatus>"},
        {"nested entities", laughs + open + member + "</d:multistatus>"},
        {"an undeclared entity", open + member + "</d:multistatus>"},
        {"5,000 nested elements", deep},
    };
    // Every case must give no answer at all, not an entry with the entity dropped or left
    // unexpanded.
    for (const auto& c : cases)
        EXPECT_FALSE(readMultistatus(c.body)) << c.what;
}

TEST(DavXml, RequestBodiesEscapeWhatTheyCarry)
{
    // The sync token and the href are each escaped for XML, with < as &lt; and & as &amp;.
    EXPECT_TRUE(syncCollectionBody(QStringLiteral("a<b&c")).contains("<d:sync-token>a&lt;b&amp;c</d:sync-token>"));
    EXPECT_TRUE(multigetBody({QStringLiteral("/c/a&b.ics")}).contains("<d:href>/c/a&amp;b.ics</d:href>"));
    EXPECT_EQ(statusOfLine(QStringLiteral("HTTP/1.1 507 Insufficient Storage")), 507);
    // A line with no code in it gives 0 rather than failing.
    EXPECT_EQ(statusOfLine(QStringLiteral("nonsense")), 0);
}
