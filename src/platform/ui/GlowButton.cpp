/*
 * Sets up a flat, focusable tool button and paints a rounded frame over it while it has the
 * keyboard focus.
 */
#include "platform/ui/GlowButton.h"

#include <QPainter>

namespace ui {

GlowButton::GlowButton(const QString& caption, QWidget* parent) : QToolButton(parent)
{
    setText(caption);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void GlowButton::paintEvent(QPaintEvent* e)
{
    QToolButton::paintEvent(e);
    if (!hasFocus())
        return;
    // a flat button draws no focus of its own
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.setBrush(Qt::NoBrush);
    // The 2-pixel pen straddles its path, so drawing 1 pixel in keeps the whole stroke inside the
    // widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
}

} // namespace ui
