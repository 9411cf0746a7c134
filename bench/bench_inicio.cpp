// Start-up: from launching the program to its login window painted, against a bare Qt dialog with
// one line edit (dialogo_vazio), launched the same way. Both write "pintada" when their first
// window has been painted (RETAGUARDA_AVISA_PINTURA); the time runs from just before the launch to
// that line, then the process is killed. Rounds alternate between the two after two warm-up
// rounds each; medians and their ratio; exits with 1 above the target of 1.3.
#include "Bancada.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryFile>
#include <QTextStream>
#include <cstdio>

namespace {

double inicio(const QString& program, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    QByteArray out;
    while (!out.contains("pintada\n")) {
        if (!p.waitForReadyRead(30000))
            throw db::DbError(QStringLiteral("%1 did not paint a window: %2").arg(program, p.errorString()));
        out += p.readAllStandardOutput();
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    p.kill();
    p.waitForFinished();
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const bancada::Options o = bancada::options(app, 15);
    try {
        const DbSettings s = bancada::serverSettings(o.dbdir, o.database);
        // the settings as the program reads them, in a file only this user can read
        QTemporaryFile ini;
        if (!ini.open())
            throw db::DbError(QStringLiteral("cannot write the settings file"));
        QTextStream(&ini) << "[database]\nserver=" << s.server << "\nport=" << s.port << "\ndatabase=" << s.database
                          << "\nuser=" << s.user << "\npassword=" << s.password << "\n";
        ini.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* k : {"RETAGUARDA_DB_SERVER", "RETAGUARDA_DB_PORT", "RETAGUARDA_DB_NAME", "RETAGUARDA_DB_USER",
                              "RETAGUARDA_DB_PASSWORD", "RETAGUARDA_DB_TIMEOUT"})
            env.remove(QLatin1String(k));
        env.insert(QStringLiteral("RETAGUARDA_CONFIG"), ini.fileName());
        env.insert(QStringLiteral("RETAGUARDA_AVISA_PINTURA"), QStringLiteral("1"));

        const QString dir = QCoreApplication::applicationDirPath();
        const QString vazio = dir + QStringLiteral("/dialogo_vazio");
        const QString programa = dir + QStringLiteral("/../retaguarda");
        for (int i = 0; i < 2; ++i) {
            inicio(vazio, env);
            inicio(programa, env);
        }
        QVector<double> nosso, nu;
        for (int i = 0; i < o.rounds; ++i) {
            nu.append(inicio(vazio, env));
            nosso.append(inicio(programa, env));
        }
        const double a = bancada::median(nosso), b = bancada::median(nu);
        std::printf("login window painted: %8.2f ms (median of %d)\n", a, o.rounds);
        std::printf("bare dialog painted:  %8.2f ms (median of %d)\n", b, o.rounds);
        std::printf("ratio:                %8.2f (target 1.30)\n", a / b);
        return a / b > 1.3 ? 1 : 0;
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 2;
    }
}
