#include "ui/seams/RegionalDate.h"

#include <QRegularExpression>

#include "core/AppError.h"
#include "core/TaskListFormat.h"

namespace RegionalDate {

QString format(const QLocale& locale)
{
    QString f = locale.dateFormat(QLocale::ShortFormat);
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
    return f;
}

QString toText(QDate date, const QLocale& locale)
{
    return locale.toString(date, format(locale));
}

namespace {

// A text in an all-numeric format (d, dd, M, MM, yy, yyyy and separators),
// read directly: a full category lists thousands of due dates, and the
// general parser takes most of the listing's time. Nothing when the format
// has names or the text does not fit it; the general parser then decides.
std::optional<QDate> readNumeric(const QString& text, const QString& dateFormat)
{
    int day = 0, month = 0, year = 0;
    int at = 0;
    const int length = static_cast<int>(text.size());
    for (int f = 0; f < dateFormat.size();) {
        const QChar c = dateFormat[f];
        int run = 1;
        while (f + run < dateFormat.size() && dateFormat[f + run] == c)
            ++run;
        f += run;
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) {
            if ((c != QLatin1Char('y') && run > 2) || (c == QLatin1Char('y') && run != 2 && run != 4))
                return std::nullopt;  // names, or a year the general parser knows better
            const int least = c == QLatin1Char('y') ? run : 1;
            const int most = c == QLatin1Char('y') ? run : 2;
            int value = 0;
            int digits = 0;
            while (digits < most && at < length && text[at].isDigit() && text[at].unicode() < 128) {
                value = value * 10 + (text[at].unicode() - '0');
                ++at;
                ++digits;
            }
            if (digits < least)
                return std::nullopt;
            (c == QLatin1Char('d') ? day : c == QLatin1Char('M') ? month : year) = value;
            if (c == QLatin1Char('y') && run == 2)
                year += 1900;  // as the general parser reads a two-digit year
        } else if (c.isLetter() || c == QLatin1Char('\'')) {
            return std::nullopt;
        } else {
            for (int i = 0; i < run; ++i, ++at)
                if (at >= length || text[at] != c)
                    return std::nullopt;
        }
    }
    if (at != length)
        return std::nullopt;
    const QDate date(year, month, day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QDate toDate(const QLocale& locale, const QString& text, const QString& dateFormat)
{
    if (const auto date = readNumeric(text, dateFormat))
        return *date;
    return locale.toDate(text, dateFormat);
}

// A text in the given format, or in that format with a two-digit year as
// older versions wrote it (years 00-29 in this century, 30-99 in the last).
std::optional<QDate> readIn(const QString& trimmed, const QString& fourDigitFormat, const QString& shortFormat,
    const QLocale& locale)
{
    QDate date = toDate(locale, trimmed, fourDigitFormat);
    if (date.isValid())
        return date;
    if (!shortFormat.contains(QLatin1String("yyyy"))) {
        date = toDate(locale, trimmed, shortFormat);
        if (date.isValid()) {
            const int yy = date.year() % 100;
            return QDate(yy < 30 ? 2000 + yy : 1900 + yy, date.month(), date.day());
        }
    }
    return std::nullopt;
}

std::optional<QDate> readFallbacks(const QString& trimmed);

}  // namespace

QString toTextIn(QDate date, const QString& dateFormat)
{
    return QLocale::c().toString(date, dateFormat);
}

std::optional<QDate> fromTextIn(const QString& text, const QString& dateFormat)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QString twoDigit = dateFormat;
    twoDigit.replace(QLatin1String("yyyy"), QLatin1String("yy"));
    if (const auto date = readIn(trimmed, dateFormat, twoDigit, QLocale::c()))
        return date;
    // Month names written in the regional language before the format was
    // kept.
    if (const auto date = readIn(trimmed, dateFormat, twoDigit, QLocale()))
        return date;
    return readFallbacks(trimmed);
}

QString formatOf(const brindlemark::SettingsStore& store)
{
    try {
        if (const auto kept = store.read(brindlemark::DateFormatKey); kept && !kept->empty())
            return QString::fromStdString(*kept);
    } catch (const brindlemark::AppError&) {
        // Read as the regional settings say, as before any format was kept.
    }
    return format();
}

std::optional<QDate> fromText(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (const auto date = readIn(trimmed, format(locale), locale.dateFormat(QLocale::ShortFormat), locale))
        return date;
    return readFallbacks(trimmed);
}

namespace {

std::optional<QDate> readFallbacks(const QString& trimmed)
{
    // A date written while no regional settings were in force (the C
    // locale, "10 Dec 2026"), or in ISO form, still reads as that day.
    QDate date = QLocale::c().toDate(trimmed, format(QLocale::c()));
    if (date.isValid())
        return date;
    date = QDate::fromString(trimmed, Qt::ISODate);
    if (date.isValid())
        return date;
    return std::nullopt;
}

}  // namespace

}  // namespace RegionalDate
