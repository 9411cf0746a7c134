/*
 * Paints the window backgrounds and the button icons in code, with no image files. The login
 * background can be drawn ahead by prepareLoginBackground, which leaves it in `prepared` under
 * `preparedLock`; loginBackground takes it from there, or draws it itself when none of the right
 * size is waiting. Work that may run on another thread stays in QImage, and the change to QPixmap
 * happens only in the functions that hand the picture out. Icons go through an icon engine that
 * draws its pictogram on first use and keeps the result.
 */
#include "shell/Artwork.h"

#include <QIconEngine>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <utility>

namespace artwork {

namespace {

const QColor kNavy(0x1f, 0x3a, 0x60);

// A gradient with one soft lighter band across it.
// An image rather than a pixmap: it may be drawn on any thread.
QImage gradient(QSize size, QColor from, QColor to, int bandAlpha)
{
    // A new QImage has undefined pixels; the fillRect below covers all of them, so no separate
    // clearing is needed.
    QImage pix(size, QImage::Format_RGB32);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(pix.rect(), g);
    // The band's corners are fractions of the size, so it keeps its slant at any size: at a width
    // of 1000 it runs from 350 to 650 at the top and from 150 to 450 at the bottom.
    const qreal w = size.width(), h = size.height();
    QPainterPath band;
    band.moveTo(w * 0.35, 0);
    band.lineTo(w * 0.65, 0);
    band.lineTo(w * 0.45, h);
    band.lineTo(w * 0.15, h);
    band.closeSubpath();
    p.fillPath(band, QColor(255, 255, 255, bandAlpha));
    return pix;
}

// `at` lies just below the head, not at the figure's centre. At scale 1 the head is a circle
// centred 6 above it, and the shoulders are the upper half of an ellipse, ending flat 12 below it.
// Angles are in sixteenths of a degree, hence 180 * 16. The painter is left without a pen and with
// `color` as its brush.
void person(QPainter& p, QPointF at, qreal scale, QColor color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(at + QPointF(0, -6 * scale), 5.5 * scale, 5.5 * scale);
    p.drawChord(QRectF(at.x() - 10 * scale, at.y() + 1 * scale, 20 * scale, 22 * scale), 0, 180 * 16);
}

// Coordinates are for a square of 32 by 32, the kSize of the icon engine. Each case sets the pen
// and brush it needs and does not restore them, so the painter should be used for one pictogram
// only.
void draw(QPainter& p, Pictogram kind)
{
    switch (kind) {
    case Pictogram::User:
        p.setPen(QPen(kNavy, 2));
        p.setBrush(QColor(0xe3, 0xec, 0xf7));
        p.drawRoundedRect(QRectF(2, 6, 28, 21), 3, 3);
        person(p, {10, 15}, 0.55, kNavy);
        // person() switched the pen off, so it is set again for the text lines.
        p.setPen(QPen(kNavy, 2));
        for (int y : {12, 17, 22})
            p.drawLine(17, y, 26, y);
        break;
    case Pictogram::Customers:
        // The rear figure is drawn first so that the front one overlaps it.
        person(p, {21, 12}, 0.8, QColor(0x5c, 0x85, 0xb5));
        person(p, {12, 15}, 0.9, kNavy);
        break;
    case Pictogram::Product:
        p.setPen(QPen(QColor(0x7a, 0x4b, 0x1e), 1.5));
        p.setBrush(QColor(0xc8, 0x8c, 0x4a));
        p.drawRect(QRectF(4, 10, 24, 18));
        p.setBrush(QColor(0xdb, 0xa6, 0x6a));
        p.drawRect(QRectF(3, 6, 26, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf2, 0xe1, 0xc0));
        p.drawRect(QRectF(14, 6, 4, 22));
        break;
    case Pictogram::Vehicle:
        p.setPen(Qt::NoPen);
        p.setBrush(kNavy);
        p.drawRect(QRectF(1, 7, 19, 16));
        p.setBrush(QColor(0x2e, 0x7d, 0x32));
        p.drawRoundedRect(QRectF(20, 12, 11, 11), 2, 2);
        p.setBrush(QColor(0xd6, 0xe8, 0xf5));
        p.drawRect(QRectF(23, 14, 6, 4));
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(QColor(0x33, 0x33, 0x33));
        p.drawEllipse(QPointF(7, 24), 3.8, 3.8);
        p.drawEllipse(QPointF(25, 24), 3.8, 3.8);
        break;
    case Pictogram::Route: {
        p.setPen(QPen(QColor(0x78, 0x90, 0x9c), 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        QPainterPath road(QPointF(2, 29));
        road.cubicTo(10, 22, 4, 16, 12, 14);
        p.drawPath(road);
        // Runs from the tip up the left side, clockwise over the top (a negative sweep is
        // clockwise) and down the right side back to the tip. The arc's circle is centred on (20,
        // 11), where the white hole is drawn too.
        QPainterPath pin(QPointF(20, 30));
        pin.cubicTo(13, 20, 11, 16, 11, 11);
        pin.arcTo(QRectF(11, 2, 18, 18), 180, -180);
        pin.cubicTo(29, 16, 27, 20, 20, 30);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xc6, 0x28, 0x28));
        p.drawPath(pin);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(20, 11), 3.5, 3.5);
        break;
    }
    case Pictogram::Orders:
        p.setPen(QPen(kNavy, 2));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(6, 5, 20, 25), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kNavy);
        p.drawRoundedRect(QRectF(11, 2, 10, 6), 2, 2);
        p.setPen(QPen(QColor(0x5c, 0x85, 0xb5), 2));
        for (int y : {13, 18, 23})
            p.drawLine(10, y, 22, y);
        break;
    case Pictogram::Expenses:
        p.setPen(QPen(QColor(0x1b, 0x5e, 0x20), 1.5));
        p.setBrush(QColor(0x66, 0xbb, 0x6a));
        p.drawRect(QRectF(2, 8, 28, 16));
        p.setBrush(QColor(0xe8, 0xf5, 0xe9));
        p.drawEllipse(QPointF(16, 16), 5, 5);
        break;
    case Pictogram::Settlement:
        p.setPen(Qt::NoPen);
        p.setBrush(kNavy);
        p.drawRoundedRect(QRectF(6, 2, 20, 28), 3, 3);
        p.setBrush(QColor(0xc5, 0xe1, 0xa5));
        p.drawRect(QRectF(9, 5, 14, 7));
        p.setBrush(Qt::white);
        // Nine keys: columns start at 9, 14 and 19, rows at 15, 19.8 and 24.6, so the last key
        // ends at 22.5 by 27.8, inside the body.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(9 + c * 5, 15 + r * 4.8, 3.5, 3.2));
        break;
    case Pictogram::Receivables: {
        // coins still to come, and a clock for how long they are late
        const QColor gold(0xf9, 0xa8, 0x25);
        p.setPen(QPen(QColor(0x8d, 0x5b, 0x00), 1.2));
        p.setBrush(gold);
        // Stacked from the bottom up in steps of 6 with a height of 7, so each coin covers the
        // upper edge of the one below.
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QRectF(2, 22 - i * 6, 18, 7));
        p.setPen(QPen(kNavy, 2));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(22, 11), 8, 8);
        p.drawLine(QPointF(22, 11), QPointF(22, 6));
        p.drawLine(QPointF(22, 11), QPointF(26, 13));
        break;
    }
    case Pictogram::Maintenance: {
        const QColor grey(0x54, 0x6e, 0x7a);
        p.setPen(Qt::NoPen);
        p.setBrush(grey);
        // Moves the origin to the centre so that rotate turns each tooth around it. Eight turns of
        // 45 degrees make a full circle. The teeth reach from 8 to 14 out, and the disc of radius
        // 10 covers their inner ends.
        p.translate(16, 16);
        for (int i = 0; i < 8; ++i) {
            p.drawRect(QRectF(-2.5, -14, 5, 6));
            p.rotate(45);
        }
        p.drawEllipse(QPointF(0, 0), 10, 10);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(0, 0), 4, 4);
        break;
    }
    case Pictogram::Session:
        person(p, {16, 13}, 1.05, QColor(0x2e, 0x7d, 0x32));
        break;
    case Pictogram::Exit: {
        const QColor red(0xc6, 0x28, 0x28);
        p.setPen(QPen(red, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(5, 6, 22, 22), 125 * 16, -250 * 16);
        p.drawLine(QPointF(16, 3), QPointF(16, 15));
        break;
    }
    }
}

QImage drawLoginBackground(QSize size)
{
    return gradient(size, QColor(0x0d, 0x2a, 0x4a), QColor(0x2d, 0x5f, 0x8b), 18);
}

// Guards `prepared`, which is a null image when nothing is waiting.
QMutex preparedLock;
QImage prepared;

} // namespace

// Draws before taking the lock, so loginBackground is held up only for the move and not for the
// painting. A second call replaces an image not yet taken.
void prepareLoginBackground(QSize size)
{
    QImage drawn = drawLoginBackground(size);
    QMutexLocker lock(&preparedLock);
    prepared = std::move(drawn);
}

// Takes the prepared image out, so it serves one call. It does not wait for a drawing still in
// progress. An image of another size is dropped: prepared at 800 by 600 and asked for at 1024 by
// 768, it is drawn afresh. Creates a QPixmap, so it belongs on the GUI thread.
QPixmap loginBackground(QSize size)
{
    QImage drawn;
    {
        QMutexLocker lock(&preparedLock);
        drawn = std::exchange(prepared, QImage());
    }
    return QPixmap::fromImage(drawn.size() == size ? std::move(drawn) : drawLoginBackground(size));
}

QPixmap mainBackground(QSize size)
{
    return QPixmap::fromImage(gradient(size, QColor(0xf2, 0xf5, 0xf9), QColor(0xc9, 0xd6, 0xe3), 60));
}

namespace {

// Draws its pictogram the first time it is shown, not when the button is made: the main window
// is built before the login shows, and shows after it.
class PictogramEngine : public QIconEngine {
public:
    explicit PictogramEngine(Pictogram kind) : m_kind(kind) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Left to the inner QIcon, which also derives the look of other modes, such as disabled,
        // from the one pixmap.
        drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawn().pixmap(size, mode, state);
    }
    // Answers without drawing, so a layout asking for sizes does not trigger the painting. Asked
    // for 16 by 24 it gives 16 by 16; asked for 64 by 64 it gives 32 by 32, as the picture is
    // never enlarged.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // as a pixmap's icon answers: its own size, or less to fit the size asked
        return size.width() < kSize.width() || size.height() < kSize.height() ? kSize.scaled(size, Qt::KeepAspectRatio)
                                                                             : kSize;
    }
    // The copy takes m_drawn along, so a pictogram already drawn is not drawn again.
    QIconEngine* clone() const override { return new PictogramEngine(*this); }

private:
    static constexpr QSize kSize{32, 32};

    const QIcon& drawn()
    {
        // Null until the first paint or pixmap request; later calls return the kept icon.
        if (m_drawn.isNull()) {
            QPixmap pix(kSize);
            // A new pixmap has undefined content, and the pictograms leave parts of the square
            // uncovered.
            pix.fill(Qt::transparent);
            QPainter p(&pix);
            p.setRenderHint(QPainter::Antialiasing);
            draw(p, m_kind);
            // Painting must be finished before the pixmap is copied into the icon.
            p.end();
            m_drawn = QIcon(pix);
        }
        return m_drawn;
    }

    Pictogram m_kind;
    QIcon m_drawn;
};

} // namespace

QIcon pictogram(Pictogram kind)
{
    // The QIcon takes ownership of the engine and deletes it.
    return QIcon(new PictogramEngine(kind));
}

} // namespace artwork
