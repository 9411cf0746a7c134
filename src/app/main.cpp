#include "app/Startup.h"
#include "app/Traducoes.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RETAGUARDA"));
    carregaTraducoes();
    return runRetaguarda();
}
