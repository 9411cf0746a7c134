#pragma once
#include <QObject>
#include <functional>

namespace db {

// While the GUI thread waits on the server: keys and mouse the window system queues wait for the
// end (the waiting loop leaves them queued); those sent straight to a widget meanwhile are dropped,
// and so is a window's closing when it is held too.
class InputHold : public QObject {
public:
    enum class Closing { Allowed, Held };
    explicit InputHold(Closing closing);
    ~InputHold() override;

    // Runs `action` on a later turn of the event loop, as the user's next key would be: one that
    // comes while the GUI thread waits on the server waits too, until the input is let in again.
    // Dropped with `context`.
    static void later(QObject* context, std::function<void()> action);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    const Closing m_closing;
};

} // namespace db
