#pragma once
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

// Runs `step` on each turn of the event loop, every 10 ms, until it returns true; never inside
// itself, when what it does turns the loop.
inline void aCadaVolta(QObject* context, std::function<bool()> step)
{
    auto* t = new QTimer(context);
    auto rodando = std::make_shared<bool>(false);
    QObject::connect(t, &QTimer::timeout, [t, step, rodando] {
        if (*rodando)
            return;
        *rodando = true;
        const bool fim = step();
        *rodando = false;
        if (fim) {
            t->stop();
            t->deleteLater();
        }
    });
    t->start(10);
}
