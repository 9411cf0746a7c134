/*
 * Runs the program in a fixed order: settings are read and checked, the printer for text is set,
 * the shared data module connects, and then the main window is built, whose constructor also runs
 * the login. A missing setting or a failed connection shows a message and gives exit code 1. An
 * abandoned login skips the event loop and gives 0.
 */
#include "app/Startup.h"

#include "platform/db/DbError.h"
#include "platform/report/TextPrinter.h"
#include "platform/ui/Prompt.h"
#include "shell/Settings.h"
#include "shell/uDados.h"
#include "app/uPrincipal.h"

#include <QApplication>
#include <cstdio>

int runRetaguarda()
{
    QStringList warnings;
    const DbSettings settings = loadSettings(&warnings);
    for (const QString& w : warnings)
        std::fprintf(stderr, "%s\n", qPrintable(w));
    // a clerk starting the program from a menu never sees the error output
    if (!warnings.isEmpty())
        ui::Prompt::warning(warnings.join(QLatin1Char('\n')));

    if (const QString falta = missingSettings(settings); !falta.isEmpty()) {
        ui::Prompt::error(falta);
        return 1;
    }
    report::setTextPrinter(textPrinterSetting());
    try {
        DataModule1 = new TDataModule1(settings);
    } catch (const db::DbError& e) {
        ui::Prompt::error(QStringLiteral("Não foi possível conectar ao banco de dados.\n") + e.message(), e.detail());
        return 1;
    }

    // The inner block ends the window's life, and with it its worker thread, before the data
    // module is deleted.
    int rc = 0;
    {
        TfrmPrincipal main;
        if (!TerminateRequested) {
            main.showMaximized();
            rc = QApplication::exec();
        }
    }
    frmPrincipal = nullptr;
    delete DataModule1;
    DataModule1 = nullptr;
    return rc;
}
