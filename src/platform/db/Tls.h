#pragma once
#include <QString>

class QSqlDatabase;

namespace db {

// The program's encryption settings, as written: the mode, the CA's certificate file (PEM) and, for a
// server that asks for one, the client's own certificate and key. The modes: "off" (never encrypted),
// "preferred" (when the server offers it), "required" (always, or no connection) and "verify" (always,
// the server's certificate signed by the CA and made out to the server's name). Without a mode: "verify"
// when a CA is set, otherwise "off". With a CA, every mode but "off" checks the certificate against it.
struct TlsSettings {
    QString mode;
    QString ca;
    QString cert;
    QString key;
};

// Makes `tls` the settings every connection of the program opens with from now on, and sets them
// on `db`; copies of it (openCopy) keep them. Throws DbError, naming the setting, when the mode is
// none of the four, a file they name is missing or cannot be read, or the mode needs a file that
// is not set.
void useTls(QSqlDatabase& db, const TlsSettings& tls);

// Opens `db` as its encryption mode asks; false, with db.lastError(), when the server refused it. Throws
// DbError, naming the setting, when the link is not encrypted as the mode requires (`db` is then closed)
// or the server's certificate is not the one the mode accepts.
bool openEncrypted(QSqlDatabase& db);

} // namespace db
