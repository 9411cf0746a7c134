#pragma once
#include <functional>

namespace db {

// Runs `call`, one exchange with the server on a connection of the GUI thread, on a thread of its
// own while the GUI thread keeps the windows painted. When the server takes more than a moment,
// the busy pointer shows, keys and mouse from the window system wait until it has answered (those
// sent straight to a widget are dropped), and so does closing a window. Anywhere but on the GUI
// thread `call` runs in place; inside another wait, in place too, once that exchange has ended.
// What `call` throws is thrown here.
void waitForServer(const std::function<void()>& call);

} // namespace db
