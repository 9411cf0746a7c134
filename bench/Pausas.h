#pragma once
// The longest the GUI thread's event loop stands still: a 1 ms timer notes when it comes round;
// the longest gap between two of its turns, less the millisecond it waits, is the longest time
// no window could repaint.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace bancada {

class Pausas {
public:
    Pausas()
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { turn(); });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_tick.start();
    }
    // The longest pause since start(), in milliseconds, counting the one still running.
    double stop()
    {
        turn();
        m_tick.stop();
        return m_longest;
    }

private:
    void turn()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, double(now - m_last) / 1e6 - 1);
        m_last = now;
    }

    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    double m_longest = 0;
};

} // namespace bancada
