/*
 * Turns each request for a message into a Message and hands it to one replaceable handler, which
 * by default opens a modal QMessageBox and waits for the answer. The beep follows the same pattern
 * with a handler of its own. Both handlers are shared by the whole program, so whoever replaces
 * one should keep the returned value and set it back afterwards.
 */
#include "platform/ui/Prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

const QString kTitle = QStringLiteral("Atenção");

Answer messageBox(const Message& m)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(m.title);
    box.setText(m.text);
    box.setDetailedText(m.detail);
    switch (m.icon) {
    case Icon::None: break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Error: box.setIcon(QMessageBox::Critical); break;
    }
    if (m.buttons == Buttons::YesNo) {
        QPushButton* yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
        // "Não" is the default, so an Enter pressed without reading does not confirm the action.
        box.setDefaultButton(no);
        box.exec();
        // Only a click on "Sim" counts as Yes; whatever else ends the box is a No.
        return box.clickedButton() == yes ? Answer::Yes : Answer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Answer::Ok;
}

Prompt::Handler& handler()
{
    // A static inside the function is built on first use, so the handler exists however early the
    // first message comes.
    static Prompt::Handler h = messageBox;
    return h;
}

std::function<void()>& beeper()
{
    static std::function<void()> b = [] { QApplication::beep(); };
    return b;
}

} // namespace

Answer Prompt::show(const Message& m) { return handler()(m); }

Prompt::Handler Prompt::setHandler(Handler h)
{
    Handler old = handler();
    // An empty std::function would throw when called, so it is replaced by the real box and show()
    // can call the handler unchecked.
    handler() = h ? std::move(h) : Handler(messageBox);
    return old;
}

void Prompt::warning(const QString& text) { show({kTitle, text, Icon::Warning, Buttons::Ok}); }
void Prompt::info(const QString& text) { show({kTitle, text, Icon::Information, Buttons::Ok}); }
bool Prompt::ask(const QString& text) { return show({kTitle, text, Icon::Question, Buttons::YesNo}) == Answer::Yes; }
void Prompt::error(const QString& text, const QString& detail)
{
    show({QStringLiteral("Erro"), text, Icon::Error, Buttons::Ok, detail});
}

void beep() { beeper()(); }

std::function<void()> setBeepHandler(std::function<void()> h)
{
    auto old = beeper();
    beeper() = h ? std::move(h) : [] { QApplication::beep(); };
    return old;
}

} // namespace ui
