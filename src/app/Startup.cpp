#include "app/Startup.h"

#include "platform/db/DbError.h"
#include "platform/report/TextPrinter.h"
#include "platform/ui/Prompt.h"
#include "shell/Settings.h"
#include "shell/uDados.h"
#include "shell/Artwork.h"
#include "app/uLogin.h"
#include "app/uPrincipal.h"

#include <QApplication>
#include <QScopeGuard>
#include <QThread>
#include <cstdio>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// The connection opens on a thread of its own while the main window is made, and the login's
// background is drawn there next: the login shows sooner. The login waits for it.
class Abertura {
public:
    explicit Abertura(const DbSettings& settings)
    {
        TDataModule1::readLocalTimeOnce();
        QThread* const principal = QThread::currentThread();
        const auto abre = [this, settings, principal] {
            try {
                m_modulo = new TDataModule1(settings);
                m_modulo->handTo(principal);
                artwork::prepareLoginBackground(TfrmLogin::tamanho);
            } catch (const db::DbError& e) {
                m_erro = e;
            }
        };
        try {
            m_thread = std::thread(abre);
        } catch (const std::system_error&) {
            abre(); // no thread to be had: here, as it always was
        }
    }
    ~Abertura()
    {
        if (m_thread.joinable())
            m_thread.join();
        delete m_modulo;
    }
    // The data module, now the caller's; or nothing, the error shown.
    TDataModule1* espera()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_erro)
            ui::Prompt::error(QStringLiteral("Não foi possível conectar ao banco de dados.\n") + m_erro->message(),
                              m_erro->detail());
        return std::exchange(m_modulo, nullptr);
    }

private:
    std::thread m_thread;
    TDataModule1* m_modulo = nullptr;
    std::optional<db::DbError> m_erro;
};

} // namespace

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
    Abertura abertura(settings);
    const auto login = TfrmPrincipal::executaLogin;
    const auto volta = qScopeGuard([&] { TfrmPrincipal::executaLogin = login; });
    bool conectado = false;
    TfrmPrincipal::executaLogin = [&](TfrmPrincipal& principal) {
        DataModule1 = abertura.espera();
        conectado = DataModule1 != nullptr;
        if (conectado)
            login(principal);
    };

    int rc = 0;
    {
        TfrmPrincipal main;
        if (!conectado)
            rc = 1;
        else if (!TerminateRequested) {
            main.showMaximized();
            rc = QApplication::exec();
        }
    }
    frmPrincipal = nullptr;
    delete DataModule1;
    DataModule1 = nullptr;
    return rc;
}
