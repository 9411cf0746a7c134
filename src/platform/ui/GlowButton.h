#pragma once
#include <QToolButton>

namespace ui {

// The toolbar button of the program's screens: a picture above (or beside) its caption. The one
// that has the keyboard focus is framed, so a clerk moving by keys sees where Space lands.
class GlowButton : public QToolButton {
    Q_OBJECT
public:
    explicit GlowButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace ui
