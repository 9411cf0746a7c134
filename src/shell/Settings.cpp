#include "shell/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
QString env(const char* name) { return qEnvironmentVariable(name); }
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
        // the file holds the database password: like other database clients, say so when others can read it
        if (info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
            warnings->append(QStringLiteral("Aviso: o arquivo de configuração %1 pode ser lido por outros usuários; "
                                            "ele guarda a senha do banco de dados. Use: chmod 600 %1")
                                 .arg(path));
        QSettings ini(path, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("database"));
        s.server = ini.value(QStringLiteral("server")).toString();
        s.port = ini.value(QStringLiteral("port"), 3306).toInt();
        s.database = ini.value(QStringLiteral("database")).toString();
        s.user = ini.value(QStringLiteral("user")).toString();
        s.password = ini.value(QStringLiteral("password")).toString();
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
    if (s.port <= 0)
        s.port = 3306;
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
