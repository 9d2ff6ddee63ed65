// The reports every window shows through the prompts, whichever boxes
// answer them: no widget is needed here.
#include <QCoreApplication>

#include "ui/seams/Prompts.h"
#include "ui/seams/WindowKit.h"

brindlemark::ErrorTrap reportingTrap(Prompts& prompts, const char* form, const char* procedure)
{
    return brindlemark::ErrorTrap(brindlemark::trapSource(form, procedure),
        [&prompts](const std::string& text) { prompts.errorReport(QString::fromStdString(text)); },
        [](std::size_t count) {
            return QCoreApplication::translate("Prompts", "... and %1 more failed statements, not listed here.")
                .arg(count)
                .toStdString();
        });
}

void reportStoreFailure(Prompts& prompts, const QString& what, const std::exception& error)
{
    prompts.message(ProductName, what + QStringLiteral("\n\n") + QString::fromUtf8(error.what()));
}
