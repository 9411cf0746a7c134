/*
 * Looks for Qt's own Brazilian Portuguese catalogue (qtbase_pt_BR or a more general name) in Qt's
 * translations folder; the application object must already exist, as it owns the translator that
 * is installed.
 */
#include "app/Traducoes.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool carregaTraducoes()
{
    auto* qt = new QTranslator(QCoreApplication::instance());
    const bool ok = qt->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                             QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!ok) {
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(qt);
    return true;
}
