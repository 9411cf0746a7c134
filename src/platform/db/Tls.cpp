#include "platform/db/Tls.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QVariant>
#include <QtEndian>

#include <algorithm>
#include <iterator>

namespace db {

namespace {

enum class TlsMode { Off, Preferred, Required, Verify };

struct Tls {
    TlsMode mode = TlsMode::Off;
    QString ca;
    QString cert;
    QString key;
};

QMutex mutex;
Tls current; // under mutex: worker threads open their copies with it

Tls settings()
{
    const QMutexLocker lock(&mutex);
    return current;
}

const QString caSetting = QStringLiteral("tls_ca (RETAGUARDA_DB_TLS_CA)");
const QString certSetting = QStringLiteral("tls_cert (RETAGUARDA_DB_TLS_CERT)");
const QString keySetting = QStringLiteral("tls_key (RETAGUARDA_DB_TLS_KEY)");
const QString modeSetting = QStringLiteral("tls (RETAGUARDA_DB_TLS)");

QString modeText(TlsMode m)
{
    switch (m) {
    case TlsMode::Off:
        return QStringLiteral("off");
    case TlsMode::Preferred:
        return QStringLiteral("preferred");
    case TlsMode::Required:
        return QStringLiteral("required");
    case TlsMode::Verify:
        return QStringLiteral("verify");
    }
    return {};
}

void checkFile(const QString& path, const QString& setting)
{
    if (path.isEmpty())
        return;
    // the driver's options are separated by semicolons
    if (path.contains(QLatin1Char(';')))
        throw DbError(QStringLiteral("O caminho %1 da configuração %2 não pode conter ponto e vírgula.").arg(path, setting));
    if (!QFileInfo::exists(path))
        throw DbError(QStringLiteral("O arquivo %1 da configuração %2 não existe.").arg(path, setting));
    QFile f(path);
    if (QFileInfo(path).isDir() || !f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("O arquivo %1 da configuração %2 não pode ser lido por este usuário.").arg(path, setting));
}

constexpr TlsMode modes[] = {TlsMode::Off, TlsMode::Preferred, TlsMode::Required, TlsMode::Verify};

Tls checked(const TlsSettings& written)
{
    Tls tls{written.ca.isEmpty() ? TlsMode::Off : TlsMode::Verify, written.ca, written.cert, written.key};
    if (!written.mode.trimmed().isEmpty()) {
        const auto* m = std::find_if(std::begin(modes), std::end(modes), [&written](TlsMode m) {
            return written.mode.trimmed().compare(modeText(m), Qt::CaseInsensitive) == 0;
        });
        if (m == std::end(modes))
            throw DbError(QStringLiteral("A configuração %1 vale \"%2\"; os valores possíveis são off, preferred, "
                                         "required e verify.")
                              .arg(modeSetting, written.mode));
        tls.mode = *m;
    }
    if (tls.mode == TlsMode::Off)
        return tls;
    if (tls.mode == TlsMode::Verify && tls.ca.isEmpty())
        throw DbError(QStringLiteral("Configuração incompleta: com %1 = verify falta %2, o certificado da autoridade "
                                     "que assinou o do servidor.")
                          .arg(modeSetting, caSetting));
    if (tls.cert.isEmpty() != tls.key.isEmpty())
        throw DbError(QStringLiteral("Configuração incompleta: %1 e %2 vão juntos; falta %3.")
                          .arg(certSetting, keySetting, tls.cert.isEmpty() ? certSetting : keySetting));
    checkFile(tls.ca, caSetting);
    checkFile(tls.cert, certSetting);
    checkFile(tls.key, keySetting);
    return tls;
}

DbError notEncrypted(const Tls& tls)
{
    return DbError(QStringLiteral("O servidor do banco de dados não aceitou uma conexão criptografada, que a "
                                  "configuração %1 = %2 exige.")
                       .arg(modeSetting, modeText(tls.mode)));
}

QString refusedCertificate(const Tls& tls)
{
    return QStringLiteral("O certificado do servidor do banco de dados não foi aceito: ele não foi assinado pela "
                          "autoridade do arquivo %1 da configuração %2.")
        .arg(tls.ca, caSetting);
}

// The connect options that make the driver encrypt the link. Without a CA the server's certificate goes
// unchecked; the cipher list the TLS library uses anyway is what asks the driver for encryption then.
QStringList tlsOptions(const Tls& tls)
{
    if (tls.mode == TlsMode::Off)
        return {};
    QStringList options;
    if (!tls.ca.isEmpty())
        options << QStringLiteral("SSL_CA=") + tls.ca;
    if (!tls.cert.isEmpty())
        options << QStringLiteral("SSL_CERT=") + tls.cert << QStringLiteral("SSL_KEY=") + tls.key;
    if (options.isEmpty())
        options << QStringLiteral("SSL_CIPHER=DEFAULT");
    return options;
}

// Reads one packet of the server's protocol: 3 bytes of length, 1 of sequence, the payload.
QByteArray readPacket(QSslSocket& s, int ms)
{
    while (s.bytesAvailable() < 4)
        if (!s.waitForReadyRead(ms))
            return {};
    const QByteArray header = s.read(4);
    const int length = qFromLittleEndian<quint32>(header.constData()) & 0xffffff;
    while (s.bytesAvailable() < length)
        if (!s.waitForReadyRead(ms))
            return {};
    return s.read(length);
}

// The driver of this Qt checks the server's certificate against the CA but not against the server's
// name: a handshake of our own, as the driver makes it, checks both before the driver connects.
void checkServerName(const QSqlDatabase& db, const Tls& tls)
{
    const int ms = qMax(1, timeoutOf(db)) * 1000;
    QSslSocket s;
    s.connectToHost(db.hostName(), quint16(db.port() > 0 ? db.port() : 3306));
    if (!s.waitForConnected(ms))
        return; // the driver's own attempt says why
    const QByteArray greeting = readPacket(s, ms);
    if (greeting.isEmpty() || quint8(greeting.at(0)) == 0xff)
        return; // no greeting, or the server refuses this client: the driver's attempt says so
    // protocol version, server version up to its NUL, session id (4), scramble (8), filler (1), capabilities
    const qsizetype caps = greeting.indexOf('\0', 1) + 1 + 4 + 8 + 1;
    constexpr quint32 clientSsl = 0x800, protocol41 = 0x200, secureConnection = 0x8000;
    if (caps <= 0 || greeting.size() < caps + 2 || !(qFromLittleEndian<quint16>(greeting.constData() + caps) & clientSsl))
        throw notEncrypted(tls);
    // the request to go on under TLS: capabilities, largest packet, character set, 23 bytes of zeros
    QByteArray request(4 + 32, '\0');
    request[0] = 32;
    request[3] = 1;
    qToLittleEndian<quint32>(clientSsl | protocol41 | secureConnection, request.data() + 4);
    qToLittleEndian<quint32>(1u << 24, request.data() + 8);
    request[12] = char(45); // utf8mb4
    s.write(request);

    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates(QSslCertificate::fromPath(tls.ca, QSsl::Pem));
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    s.setSslConfiguration(config);
    s.startClientEncryption();
    if (s.waitForEncrypted(ms)) {
        s.disconnectFromHost();
        return;
    }
    for (const QSslError& e : s.sslHandshakeErrors())
        if (e.error() == QSslError::HostNameMismatch)
            throw DbError(QStringLiteral("O certificado do servidor do banco de dados não é do nome %1 da configuração "
                                         "server (RETAGUARDA_DB_SERVER), como exige %2 = verify.")
                              .arg(db.hostName(), modeSetting),
                          e.errorString());
    if (!s.sslHandshakeErrors().isEmpty())
        throw DbError(refusedCertificate(tls), s.sslHandshakeErrors().constFirst().errorString());
    // a handshake that failed for another reason fails the driver's too, which says why
}

bool encrypted(QSqlDatabase& db)
{
    QSqlQuery q(db);
    bool ok = false;
    exchange(db, [&] { ok = q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'")) && q.next(); return ok; });
    if (!ok)
        throw DbError(q.lastError());
    return !q.value(1).toString().isEmpty();
}

} // namespace

void useTls(QSqlDatabase& db, const TlsSettings& written)
{
    const Tls tls = checked(written);
    {
        const QMutexLocker lock(&mutex);
        current = tls;
    }
    setConnectOptions(db, QStringLiteral("SSL_"), tlsOptions(tls));
}

bool openEncrypted(QSqlDatabase& db)
{
    const Tls tls = settings();
    if (tls.mode == TlsMode::Verify)
        checkServerName(db, tls);
    if (!db.open()) {
        // the driver's TLS failures: the files were checked, so it is the server's certificate
        constexpr auto tlsFailure = "2026";
        if (db.lastError().nativeErrorCode() == QLatin1String(tlsFailure) && !tls.ca.isEmpty())
            throw DbError(refusedCertificate(tls), DbError::serverText(db.lastError()));
        return false;
    }
    if ((tls.mode == TlsMode::Required || tls.mode == TlsMode::Verify) && !encrypted(db)) {
        db.close();
        throw notEncrypted(tls);
    }
    return true;
}

} // namespace db
