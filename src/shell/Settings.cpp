#include "shell/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {
QString env(const char* name) { return qEnvironmentVariable(name); }

// The keys of group [`name`] with their values as plain text: QSettings would read a value with
// a comma as a list and cut one at a semicolon, and a password may hold both.
QHash<QString, QString> group(const QString& path, const QString& name)
{
    QHash<QString, QString> keys;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inGroup = false;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inGroup = line.mid(1, line.size() - 2).trimmed().compare(name, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inGroup || equals < 0)
            continue;
        QString value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        keys.insert(line.left(equals).trimmed().toLower(), value);
    }
    return keys;
}
} // namespace

QString settingsPath()
{
    const QString explicitPath = env("RETAGUARDA_CONFIG");
    if (!explicitPath.isEmpty())
        return explicitPath;
    QString base = env("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/retaguarda/retaguarda.ini");
}

DbSettings loadSettings(QStringList* warnings)
{
    DbSettings s;
    const QString path = settingsPath();
    const QFileInfo info(path);
    if (info.exists()) {
        // the file holds the database password: like other database clients, say so when others can
        // read it, or change it to send the password to a server of their own
        const auto others = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                            | QFileDevice::WriteOther;
        if (info.permissions() & others)
            warnings->append(QStringLiteral("Aviso: o arquivo de configuração %1 pode ser lido ou alterado por outros "
                                            "usuários; ele guarda a senha do banco de dados. Use: chmod 600 %1")
                                 .arg(path));
        const QHash<QString, QString> ini = group(path, QStringLiteral("database"));
        s.server = ini.value(QStringLiteral("server"));
        s.port = ini.value(QStringLiteral("port")).toInt();
        s.database = ini.value(QStringLiteral("database"));
        s.user = ini.value(QStringLiteral("user"));
        s.password = ini.value(QStringLiteral("password"));
        s.timeout = ini.value(QStringLiteral("timeout")).toInt();
    }
    const auto override = [](const char* name, QString& target) {
        if (qEnvironmentVariableIsSet(name))
            target = env(name);
    };
    override("RETAGUARDA_DB_SERVER", s.server);
    override("RETAGUARDA_DB_NAME", s.database);
    override("RETAGUARDA_DB_USER", s.user);
    override("RETAGUARDA_DB_PASSWORD", s.password);
    if (qEnvironmentVariableIsSet("RETAGUARDA_DB_PORT"))
        s.port = env("RETAGUARDA_DB_PORT").toInt();
    if (qEnvironmentVariableIsSet("RETAGUARDA_DB_TIMEOUT"))
        s.timeout = env("RETAGUARDA_DB_TIMEOUT").toInt();
    if (s.port <= 0)
        s.port = 3306;
    if (s.timeout <= 0)
        s.timeout = DbSettings().timeout;
    return s;
}

QString missingSettings(const DbSettings& s)
{
    const std::pair<const char*, const QString*> required[] = {
        {"server (RETAGUARDA_DB_SERVER)", &s.server},
        {"database (RETAGUARDA_DB_NAME)", &s.database},
        {"user (RETAGUARDA_DB_USER)", &s.user},
    };
    QStringList missing;
    for (const auto& [name, value] : required)
        if (value->trimmed().isEmpty())
            missing << QLatin1String(name);
    if (missing.isEmpty())
        return {};
    const QString path = settingsPath();
    const QString falta = QStringLiteral("Configuração incompleta: falta %1").arg(missing.join(QStringLiteral(", ")));
    if (QFileInfo::exists(path))
        return falta + QStringLiteral(" no grupo [database] do arquivo %1.").arg(path);
    return falta + QStringLiteral(". O arquivo de configuração %1 não existe.").arg(path);
}

QString textPrinterSetting()
{
    if (qEnvironmentVariableIsSet("RETAGUARDA_IMPRESSORA_TEXTO"))
        return env("RETAGUARDA_IMPRESSORA_TEXTO").trimmed();
    return group(settingsPath(), QStringLiteral("impressao")).value(QStringLiteral("texto"));
}
