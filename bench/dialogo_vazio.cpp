// The start-up benchmark's yardstick: a bare dialog with one line edit, built with the same Qt.
#include "platform/ui/PrimeiraPintura.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    avisaPrimeiraPintura();
    QDialog dialog;
    QLineEdit edit(&dialog);
    dialog.show();
    return QApplication::exec();
}
