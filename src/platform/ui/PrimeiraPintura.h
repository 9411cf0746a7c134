#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>

// With RETAGUARDA_AVISA_PINTURA set, writes "pintada" to the standard output once the first
// window has been painted and its paint handed to the window system: what the start-up
// benchmark waits for. Qt only, so that a bare Qt program can use it alike.
inline void avisaPrimeiraPintura()
{
    if (!qEnvironmentVariableIsSet("RETAGUARDA_AVISA_PINTURA"))
        return;
    class Aviso : public QObject {
    protected:
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) {
                QCoreApplication::instance()->removeEventFilter(this);
                // once this paint pass has been flushed
                QTimer::singleShot(0, this, [this] {
                    std::fputs("pintada\n", stdout);
                    std::fflush(stdout);
                    deleteLater();
                });
            }
            return false;
        }
    };
    QCoreApplication::instance()->installEventFilter(new Aviso);
}
