/*
 * Swallows keyboard, mouse and optionally close events across the whole application for as long as
 * the object lives, by filtering on the application object.
 */
#include "platform/db/InputHold.h"

#include <QCoreApplication>
#include <QEvent>

namespace db {

InputHold::InputHold(Closing closing) : m_closing(closing)
{
    QCoreApplication::instance()->installEventFilter(this);
}

InputHold::~InputHold()
{
    QCoreApplication::instance()->removeEventFilter(this);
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
