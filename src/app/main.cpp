#include "app/Startup.h"
#include "app/Traducoes.h"
#include "platform/ui/PrimeiraPintura.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    avisaPrimeiraPintura();
    QApplication::setApplicationName(QStringLiteral("RETAGUARDA"));
    carregaTraducoes();
    return runRetaguarda();
}
