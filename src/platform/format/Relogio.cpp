/*
 * Reads the environment variable anew on each call, and takes the day from the same moment as the
 * time.
 */
#include "platform/format/Relogio.h"

namespace relogio {

QDateTime agora()
{
    const QDateTime parado = QDateTime::fromString(qEnvironmentVariable("RETAGUARDA_AGORA"), Qt::ISODate);
    return parado.isValid() ? parado : QDateTime::currentDateTime();
}

QDate hoje()
{
    return agora().date();
}

} // namespace relogio
