#include "platform/db/InputHold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <utility>
#include <vector>

namespace db {

namespace {

// GUI thread only: the holds alive, and what waits for the last one to end.
int holds = 0;
struct Later {
    QPointer<QObject> context;
    std::function<void()> action;
};
std::vector<Later> waiting;

} // namespace

InputHold::InputHold(Closing closing) : m_closing(closing)
{
    QCoreApplication::instance()->installEventFilter(this);
    ++holds;
}

InputHold::~InputHold()
{
    QCoreApplication::instance()->removeEventFilter(this);
    if (--holds > 0)
        return;
    for (Later& l : std::exchange(waiting, {}))
        if (l.context)
            later(l.context, std::move(l.action));
}

void InputHold::later(QObject* context, std::function<void()> action)
{
    // held or not is known only when it runs: a wait may have begun since
    QTimer::singleShot(0, context, [context, action = std::move(action)]() mutable {
        if (holds > 0)
            waiting.push_back({context, std::move(action)});
        else
            action();
    });
}

bool InputHold::eventFilter(QObject*, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        e->ignore();
        // True ends delivery here, so the target widget never sees the event.
        return true;
    case QEvent::Close:
        if (m_closing == Closing::Allowed)
            return false;
        e->ignore();
        return true;
    // Painting, timers and the rest pass, so windows keep redrawing.
    default:
        return false;
    }
}

} // namespace db
