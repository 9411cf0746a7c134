#pragma once
#include <QDialog>

namespace ui {

// Opens a screen the one way every window does it: create it with its opener as owner, store it
// in its global reference, show it modally, then destroy it and clear the reference, whatever
// happened while it was open.
template <class Screen, class... Prepare>
void openScreen(QWidget* owner, Screen*& global, Prepare&&... prepare)
{
    struct Release {
        Screen*& ref;
        ~Release()
        {
            delete ref;
            ref = nullptr;
        }
    };
    global = new Screen(owner);
    Release release{global};
    (std::forward<Prepare>(prepare)(*global), ...);
    global->exec();
}

} // namespace ui
