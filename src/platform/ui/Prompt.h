#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace ui {

enum class Icon { None, Information, Warning, Question, Error };
enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

struct Message {
    QString title;
    QString text;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::Ok;
    QString detail{}; // the server's own words, behind the box's details button
};

// Every message box of the program goes through here. Tests replace the handler with a
// recorder that keeps the messages and answers from a script, so nothing blocks on a modal box.
class Prompt {
public:
    using Handler = std::function<Answer(const Message&)>;

    static Answer show(const Message& m);
    static Handler setHandler(Handler h); // returns the previous one; an empty handler restores the box

    // Title "Atenção", the program's usual forms.
    static void warning(const QString& text);
    static void info(const QString& text);
    static bool ask(const QString& text); // question icon, Yes/No; true on Yes
    static void error(const QString& text, const QString& detail = QString());
};

// The system's default beep, behind the same kind of seam.
void beep();
std::function<void()> setBeepHandler(std::function<void()> h);

} // namespace ui
