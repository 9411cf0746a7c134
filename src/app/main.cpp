/*
 * Answers a request for help and stops there, or builds the application object and hands over to
 * runRetaguarda, whose result becomes the exit code.
 */
#include "app/Startup.h"
#include "app/Traducoes.h"
#include "platform/ui/PrimeiraPintura.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

namespace {
const char* const ajuda = R"(Uso: retaguarda [-h | --help]

RETAGUARDA: cadastros, rotas, fichas e prestação de contas das vendas diretas.
Sem opções, abre a janela de entrada no sistema.

O banco de dados vem do grupo [database] (server, port, database, user, password, timeout) de
/etc/xdg/retaguarda/retaguarda.ini, o arquivo da estação, e de ~/.config/retaguarda/retaguarda.ini,
o do usuário, que prevalece chave a chave; RETAGUARDA_CONFIG indica outro arquivo do usuário e as
variáveis RETAGUARDA_DB_SERVER, RETAGUARDA_DB_PORT, RETAGUARDA_DB_NAME, RETAGUARDA_DB_USER,
RETAGUARDA_DB_PASSWORD e RETAGUARDA_DB_TIMEOUT prevalecem sobre os arquivos.
Um exemplo comentado está em /usr/share/doc/retaguarda/examples/retaguarda.ini.
)";

// Answered before any window, so it also works where there is no display.
bool pedeAjuda(int argc, char* argv[])
{
    // Starts at 1 to skip the program's name. The option counts at any position but must match
    // exactly: "--help" does, "-help" does not.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0)
            return true;
    return false;
}
} // namespace

int main(int argc, char* argv[])
{
    if (pedeAjuda(argc, argv)) {
        std::fputs(ajuda, stdout);
        return 0;
    }
    QApplication app(argc, argv);
    avisaPrimeiraPintura();
    QApplication::setApplicationName(QStringLiteral("RETAGUARDA"));
    // Must follow the application object and precede the first window. The result is ignored on
    // purpose of running anyway: without the catalogue, Qt's own texts stay untranslated.
    carregaTraducoes();
    return runRetaguarda();
}
