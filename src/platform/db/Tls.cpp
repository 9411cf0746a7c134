#include "platform/db/Tls.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <memory>
#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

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

// A TCP link to the server, every step within `ms`; closed when it goes.
class Link {
public:
    Link(const QString& host, int port, int ms)
    {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
            return;
        const timeval wait{ms / 1000, (ms % 1000) * 1000};
        for (const addrinfo* a = found; a && m_fd < 0; a = a->ai_next) {
            const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
            if (fd < 0)
                continue;
            // on Linux the send time-out bounds the connect too
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
            if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0)
                m_fd = fd;
            else
                ::close(fd);
        }
        freeaddrinfo(found);
    }
    ~Link()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    int fd() const { return m_fd; }

    // One packet of the server's protocol: 3 bytes of length, 1 of sequence, the payload.
    QByteArray packet()
    {
        char header[4];
        if (!read(header, sizeof header))
            return {};
        QByteArray payload(qFromLittleEndian<quint32>(header) & 0xffffff, '\0');
        return read(payload.data(), size_t(payload.size())) ? payload : QByteArray();
    }

    bool write(const QByteArray& bytes)
    {
        for (qsizetype at = 0; at < bytes.size();) {
            const ssize_t sent = ::send(m_fd, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                return false;
            at += sent;
        }
        return true;
    }

private:
    bool read(char* to, size_t count)
    {
        while (count > 0) {
            const ssize_t got = ::recv(m_fd, to, count, 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            to += got;
            count -= size_t(got);
        }
        return true;
    }

    int m_fd = -1;
};

// The handshake writes on the socket itself: a server that drops the link meanwhile must end it
// with an error, not end the program with SIGPIPE.
class NoBrokenPipeSignal {
public:
    NoBrokenPipeSignal()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigpending(&m_pending);
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_old);
    }
    ~NoBrokenPipeSignal()
    {
        sigset_t now;
        sigpending(&now);
        if (sigismember(&now, SIGPIPE) && !sigismember(&m_pending, SIGPIPE)) {
            const timespec none{0, 0};
            sigtimedwait(&m_pipe, nullptr, &none);
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }

private:
    sigset_t m_pipe, m_pending, m_old;
};

// The driver of this Qt checks the server's certificate against the CA but not against the server's
// name: a handshake of our own, as the driver makes it, checks both before the driver connects.
void checkServerName(const QSqlDatabase& db, const Tls& tls)
{
    const int ms = qMax(1, timeoutOf(db)) * 1000;
    Link link(db.hostName(), db.port() > 0 ? db.port() : 3306, ms);
    if (link.fd() < 0)
        return; // the driver's own attempt says why
    const QByteArray greeting = link.packet();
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
    if (!link.write(request))
        return;

    const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    if (!context || SSL_CTX_load_verify_locations(context.get(), QFile::encodeName(tls.ca).constData(), nullptr) != 1)
        throw DbError(refusedCertificate(tls), QString::fromUtf8(ERR_reason_error_string(ERR_get_error())));
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    const std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(context.get()), SSL_free);
    const QByteArray host = db.hostName().toUtf8();
    // an address is checked against the certificate's addresses, a name against its names
    if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl.get()), host.constData()) != 1) {
        SSL_set_tlsext_host_name(ssl.get(), host.constData());
        SSL_set1_host(ssl.get(), host.constData());
    }
    SSL_set_fd(ssl.get(), link.fd());
    const NoBrokenPipeSignal quiet;
    if (SSL_connect(ssl.get()) == 1) {
        SSL_shutdown(ssl.get());
        return;
    }
    const long verdict = SSL_get_verify_result(ssl.get());
    const QString why = QString::fromUtf8(X509_verify_cert_error_string(verdict));
    if (verdict == X509_V_ERR_HOSTNAME_MISMATCH || verdict == X509_V_ERR_IP_ADDRESS_MISMATCH)
        throw DbError(QStringLiteral("O certificado do servidor do banco de dados não é do nome %1 da configuração "
                                     "server (RETAGUARDA_DB_SERVER), como exige %2 = verify.")
                          .arg(db.hostName(), modeSetting),
                      why);
    if (verdict != X509_V_OK)
        throw DbError(refusedCertificate(tls), why);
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
