#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

#include "core/DateText.h"
#include "core/SettingsStore.h"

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

// The same in a date format kept with the data, so that a change of the
// regional settings never changes which day a stored text stands for.
// Texts written with a two-digit year, with no regional settings in force
// or in ISO form are read too.
QString toTextIn(QDate date, const QString& format);
std::optional<QDate> fromTextIn(const QString& text, const QString& format);

// A stored due-date text as the windows show it: the day it stands for in
// `format`, written as the date picker shows dates, so the list, the editor
// and Find show one day alike whatever format it is kept in. A text that is
// no date is shown as it is stored.
QString shownText(const QString& stored, const QString& format, const QLocale& locale = QLocale());

// The due-date format of a store: the one kept under "Date Format", or,
// while none is kept (older data, a store that cannot be read), the
// regional one.
QString formatOf(const brindlemark::SettingsStore& store);
// The same from the value kept under "Date Format", already read.
QString formatOf(const std::optional<std::string>& kept);

}  // namespace RegionalDate
