#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

// The one place that writes and reads the due-date text: the locale's
// short date format, always with a four-digit year, so that a date
// written reads back as the same day whatever the year.
namespace RegionalDate {

QString format(const QLocale& locale = QLocale());
QString toText(QDate date, const QLocale& locale = QLocale());
// The date a text stands for, or nothing when it is not a date. Texts
// written with a two-digit year by older versions are read with the years
// 00-29 in this century and 30-99 in the last; texts written with no
// regional settings in force, or in ISO form, are read too.
std::optional<QDate> fromText(const QString& text, const QLocale& locale = QLocale());

}  // namespace RegionalDate
