#include "ui/seams/RegionalDate.h"

#include <QRegularExpression>

#include "core/AppError.h"
#include "core/DateText.h"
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

// A text read by the program's own reader of due-date formats: a full
// category lists thousands of due dates, and the general parser takes
// most of the listing's time. It reads numbers, and month and day names
// as the C locale writes them; names of other languages, and texts it does
// not take, go to the general parser.
QDate toDate(const QLocale& locale, const QString& text, const QString& dateFormat)
{
    const bool names = dateFormat.contains(QLatin1String("MMM")) || dateFormat.contains(QLatin1String("ddd"));
    if (!names || locale == QLocale::c())
        if (const auto date = brindlemark::readDate(text.toStdString(), dateFormat.toStdString()))
            return QDate(date->year, date->month, date->day);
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

QString shownText(const QString& stored, const QString& dateFormat, const QLocale& locale)
{
    const std::optional<QDate> date = fromTextIn(stored, dateFormat);
    return date ? toText(*date, locale) : stored;
}

QString formatOf(const brindlemark::SettingsStore& store)
{
    try {
        return formatOf(store.read(brindlemark::DateFormatKey));
    } catch (const brindlemark::AppError&) {
        // Read as the regional settings say, as before any format was kept.
        return format();
    }
}

QString formatOf(const std::optional<std::string>& kept)
{
    return kept && !kept->empty() ? QString::fromStdString(*kept) : format();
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
    QDate date = toDate(QLocale::c(), trimmed, format(QLocale::c()));
    if (date.isValid())
        return date;
    date = QDate::fromString(trimmed, Qt::ISODate);
    if (date.isValid())
        return date;
    return std::nullopt;
}

}  // namespace

}  // namespace RegionalDate
