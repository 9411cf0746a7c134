/*
 * Finds the INI files, reads their plain-text groups and builds the database settings in layers:
 * the workstation's file, the user's file over it, the environment over both, and defaults for a
 * port or timeout that is still unusable. Loading first turns core dumps off, then checks each
 * file's permissions as it goes. missingSettings is meant for the loaded result, and looks the
 * files up again to tell the user where to correct it. The text printer has its own short lookup.
 */
#include "shell/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sys/prctl.h>
#include <sys/resource.h>

namespace {
// Not dumpable also keeps other processes of the same user from reading this one's memory.
void semCoreDump()
{
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    // Both limits are zero: with the hard one at zero too, an ordinary process cannot raise the
    // soft one again.
    const rlimit nenhum{0, 0};
    setrlimit(RLIMIT_CORE, &nenhum);
}

// Unset and empty both come back empty; where the difference matters, the callers test
// qEnvironmentVariableIsSet first.
QString env(const char* name) { return qEnvironmentVariable(name); }

// The keys of group [`name`] with their values as plain text: QSettings would read a value with
// a comma as a list and cut one at a semicolon, and a password may hold both.
QHash<QString, QString> group(const QString& path, const QString& name)
{
    QHash<QString, QString> keys;
    QFile f(path);
    // A file that cannot be opened gives no keys, just like one without the group.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inGroup = false;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // Comments take whole lines. A ";" or "#" further along belongs to the value.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // A group may appear more than once in the file: its keys are gathered together, and a
            // repeated key keeps its last value.
            inGroup = line.mid(1, line.size() - 2).trimmed().compare(name, Qt::CaseInsensitive) == 0;
            continue;
        }
        // Only the first "=" divides the line, so `password = a=b;c` gives the value `a=b;c`.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inGroup || equals < 0)
            continue;
        QString value = line.mid(equals + 1).trimmed();
        // The size test keeps a lone quote from counting as both ends. One pair is taken off, and
        // blanks inside it stay.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        // Names are stored in lower case, so lookups must ask for them in lower case.
        keys.insert(line.left(equals).trimmed().toLower(), value);
    }
    return keys;
}
} // namespace

QString userConfigDir()
{
    QString base = env("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/retaguarda");
}

QString settingsPath()
{
    const QString explicitPath = env("RETAGUARDA_CONFIG");
    if (!explicitPath.isEmpty())
        return explicitPath;
    return userConfigDir() + QStringLiteral("/retaguarda.ini");
}

QString systemSettingsPath()
{
    QString dirs = env("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    const QStringList list = dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // the first folder is the most important one
    for (const QString& dir : list) {
        const QString path = dir + QStringLiteral("/retaguarda/retaguarda.ini");
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

QStringList settingsFiles()
{
    QStringList files;
    // The order decides which file wins in loadSettings. The contains test matters when
    // RETAGUARDA_CONFIG names the workstation's file, which would otherwise be listed twice.
    for (const QString& path : {systemSettingsPath(), settingsPath()})
        if (!path.isEmpty() && QFileInfo::exists(path) && !files.contains(path))
            files << path;
    return files;
}

namespace {
const auto groupOrOthersWrite = QFileDevice::WriteGroup | QFileDevice::WriteOther;

void warnAboutAccess(const QString& path, bool shared, bool holdsPassword, QStringList* warnings)
{
    const QFileDevice::Permissions perms = QFileInfo(path).permissions();
    // the workstation's own file is read by every clerk who logs in there, so only anyone's reading
    // of a password in it counts; a file others can change may send the password to their server
    const QFileDevice::Permissions readers = shared ? QFileDevice::ReadOther
                                                    : QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Write access for group or others warns in any case, read access only when holdsPassword is
    // true. A shared file with mode 640 passes; with 644 and a password in it, it warns. The
    // user's own file warns even at 640.
    if ((perms & groupOrOthersWrite) || (holdsPassword && (perms & readers)))
        warnings->append(QStringLiteral("Aviso: o arquivo de configuração %1 pode ser lido ou alterado por outros "
                                        "usuários; ele guarda a senha do banco de dados. Use: chmod %2 %1")
                             .arg(path, shared ? QStringLiteral("640") : QStringLiteral("600")));
}
} // namespace

DbSettings loadSettings(QStringList* warnings)
{
    semCoreDump();
    // the workstation's file first, the user's on top of it key by key
    QHash<QString, QString> ini;
    const QString system = systemSettingsPath();
    for (const QString& path : settingsFiles()) {
        const QHash<QString, QString> keys = group(path, QStringLiteral("database"));
        // When the user's path is that same file, it is judged by the stricter rule for the user's
        // own.
        const bool shared = path == system && path != settingsPath();
        // The user's file counts as holding a password even when it has none.
        warnAboutAccess(path, shared, !keys.value(QStringLiteral("password")).isEmpty() || !shared, warnings);
        // Replaces keys already there, so an empty value in the user's file also hides the
        // workstation's.
        ini.insert(keys);
    }
    DbSettings s;
    s.server = ini.value(QStringLiteral("server"));
    // Missing or non-numeric text turns into 0, which the defaults at the end replace.
    s.port = ini.value(QStringLiteral("port")).toInt();
    s.database = ini.value(QStringLiteral("database"));
    s.user = ini.value(QStringLiteral("user"));
    s.password = ini.value(QStringLiteral("password"));
    s.timeout = ini.value(QStringLiteral("timeout")).toInt();
    const auto override = [](const char* name, QString& target) {
        // Testing for set, not for filled, lets an empty variable clear what a file says.
        if (qEnvironmentVariableIsSet(name))
            target = env(name);
    };
    override("RETAGUARDA_DB_SERVER", s.server);
    override("RETAGUARDA_DB_NAME", s.database);
    override("RETAGUARDA_DB_USER", s.user);
    override("RETAGUARDA_DB_PASSWORD", s.password);
    const std::pair<const char*, QString*> tls[] = {
        {"tls", &s.tls.mode}, {"tls_ca", &s.tls.ca}, {"tls_cert", &s.tls.cert}, {"tls_key", &s.tls.key}};
    for (const auto& [key, target] : tls) {
        *target = ini.value(QLatin1String(key));
        // The variable's name comes from the key: tls_ca gives RETAGUARDA_DB_TLS_CA.
        override(qPrintable(QStringLiteral("RETAGUARDA_DB_") + QString::fromLatin1(key).toUpper()), *target);
    }
    if (qEnvironmentVariableIsSet("RETAGUARDA_DB_PORT"))
        s.port = env("RETAGUARDA_DB_PORT").toInt();
    if (qEnvironmentVariableIsSet("RETAGUARDA_DB_TIMEOUT"))
        s.timeout = env("RETAGUARDA_DB_TIMEOUT").toInt();
    if (s.port <= 0)
        s.port = 3306;
    // Takes the default from the struct, so that the number is kept in one place.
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
    const QString falta = QStringLiteral("Configuração incompleta: falta %1").arg(missing.join(QStringLiteral(", ")));
    // The message ends in one of three ways: no file exists, so it names the path where one is
    // expected; one file; or two, joined by " e ".
    const QStringList files = settingsFiles();
    if (files.isEmpty())
        return falta + QStringLiteral(". O arquivo de configuração %1 não existe.").arg(settingsPath());
    if (files.size() == 1)
        return falta + QStringLiteral(" no grupo [database] do arquivo %1.").arg(files.first());
    return falta + QStringLiteral(" no grupo [database] dos arquivos %1.").arg(files.join(QStringLiteral(" e ")));
}

QString textPrinterSetting()
{
    // Set but empty means no text printer, even if the file names one.
    if (qEnvironmentVariableIsSet("RETAGUARDA_IMPRESSORA_TEXTO"))
        return env("RETAGUARDA_IMPRESSORA_TEXTO").trimmed();
    // Reads only the file at settingsPath(), not the workstation's.
    return group(settingsPath(), QStringLiteral("impressao")).value(QStringLiteral("texto"));
}
