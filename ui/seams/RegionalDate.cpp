#include "ui/seams/RegionalDate.h"

#include <QRegularExpression>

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

std::optional<QDate> fromText(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QDate date = locale.toDate(trimmed, format(locale));
    if (date.isValid())
        return date;
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    if (!shortFormat.contains(QLatin1String("yyyy"))) {
        date = locale.toDate(trimmed, shortFormat);
        if (date.isValid()) {
            const int yy = date.year() % 100;
            return QDate(yy < 30 ? 2000 + yy : 1900 + yy, date.month(), date.day());
        }
    }
    // A date written while no regional settings were in force (the C
    // locale, "10 Dec 2026"), or in ISO form, still reads as that day.
    date = QLocale::c().toDate(trimmed, format(QLocale::c()));
    if (date.isValid())
        return date;
    date = QDate::fromString(trimmed, Qt::ISODate);
    if (date.isValid())
        return date;
    return std::nullopt;
}

}  // namespace RegionalDate
