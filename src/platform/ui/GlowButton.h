#pragma once
#include <QToolButton>

namespace ui {

// The toolbar button of the program's screens: a picture above (or beside) its caption.
class GlowButton : public QToolButton {
    Q_OBJECT
public:
    explicit GlowButton(const QString& caption, QWidget* parent = nullptr);
};

} // namespace ui
