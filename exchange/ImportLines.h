#pragma once

// What an import found, said in the user's language. Header-only, as
// core/QtStoredText.h is, so the library itself links no Qt.
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/QtStoredText.h"
#include "exchange/ImportResult.h"

namespace brindlemark {

struct ImportLines {
    Q_DECLARE_TR_FUNCTIONS(ImportLines)

public:
    static QString said(const Said& said)
    {
        return qs(said.in(QCoreApplication::translate("ImportProblem", said.words).toStdString()));
    }

    // One line per problem or notice, naming the task by its own text where
    // the file gives one, else by where it is in the file.
    static QStringList of(const std::vector<ImportProblem>& items, std::optional<ExchangeFormat> format)
    {
        QStringList lines;
        for (const ImportProblem& item : items) {
            if (!item.task.empty())
                lines << tr("\"%1\": %2.").arg(qs(item.task), said(item.text));
            else if (format == ExchangeFormat::Csv)
                lines << tr("Line %1: %2.").arg(item.position).arg(said(item.text));
            else if (item.position > 0)
                lines << tr("Task %1 of the file: %2.").arg(item.position).arg(said(item.text));
            else
                lines << tr("The calendar: %1.").arg(said(item.text));
        }
        return lines;
    }
};

}  // namespace brindlemark
