/*
 * Sets the calendar popup and the regional display format, and re-emits every date change as
 * change().
 */
#include "ui/controls/DatePicker.h"

#include "ui/seams/RegionalDate.h"

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(RegionalDate::format(locale()));
    connect(this, &QDateEdit::dateChanged, this, &DatePicker::change);
}
