/*
 * Sets up a resizable top-level window, publishing it in a global before FormCreate runs.
 */
#include "shell/uPrincipal.h"

TfrmPrincipal::TfrmPrincipal(QWidget* parent) : TfrmModelo(parent)
{
    frmPrincipal = this;
    setWindowTitle(QStringLiteral("RETAGUARDA"));
    setWindowFlags(Qt::Window);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    FormCreate();
}
