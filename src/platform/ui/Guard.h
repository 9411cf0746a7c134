#pragma once
#include "platform/db/DbError.h"
#include "platform/ui/Prompt.h"

#include <QAbstractButton>
#include <exception>
#include <utility>

namespace ui {

// Runs a user action; an error that escapes it is shown in the default error box with its text
// (the server's own words as its detail), and only that action stops. Every handler wired to a control goes through here, because an
// exception must never unwind through the toolkit's event loop.
template <class F> bool guarded(F&& action)
{
    try {
        std::forward<F>(action)();
        return true;
    } catch (const db::DbError& e) {
        Prompt::error(e.message(), e.detail());
    } catch (const std::exception& e) {
        Prompt::error(QString::fromUtf8(e.what()));
    }
    return false;
}

// A slot that runs `action` guarded: connect(btn, &QPushButton::clicked, this, ui::guard([this] { ... }));
template <class F> auto guard(F action)
{
    return [action = std::move(action)](auto&&...) { guarded(action); };
}

// Wires a click on `button` to `handler` of `window`, guarded.
template <class Window> void onClick(QAbstractButton* button, Window* window, void (Window::*handler)())
{
    QObject::connect(button, &QAbstractButton::clicked, window, guard([window, handler] { (window->*handler)(); }));
}

} // namespace ui
