#pragma once
#include <QObject>

namespace db {

// While the GUI thread waits on the server: keys and mouse the window system queues wait for the
// end (the waiting loop leaves them queued); those sent straight to a widget meanwhile are dropped,
// and so is a window's closing when it is held too.
class InputHold : public QObject {
public:
    enum class Closing { Allowed, Held };
    explicit InputHold(Closing closing);
    ~InputHold() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    const Closing m_closing;
};

} // namespace db
