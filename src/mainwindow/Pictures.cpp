/*
 * Paints small icons with vector calls instead of loading image files. Both public functions
 * choose a drawing by key or number and hand it to one helper, which supplies the transparent
 * canvas and a smoothing painter. Shared shapes such as the page and the arrow leave their own pen
 * and brush set, so a drawing sets its colours again after using them. Later shapes cover earlier
 * ones, which makes the order of the calls part of the picture. Pixmaps need a running
 * QApplication.
 */
#include "mainwindow/Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

// The coordinates in the drawings are written for this size and do not scale with it.
constexpr int Size = 16;

// Runs the drawing at once, before returning, so a lambda may capture its caller's locals by
// reference.
QIcon drawn(const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(Size, Size);
    // A new pixmap has undefined content; without the fill, leftovers would show around the shape.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    draw(p);
    // The painter must release the pixmap before the icon takes it.
    p.end();
    return QIcon(pixmap);
}

// Draws a white sheet whose top right corner is cut off by 4 pixels, then adds two lines for the
// folded flap. Callers pass edges at half pixels, so that a pen one pixel wide covers whole pixels
// and stays sharp despite the smoothing.
void page(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    const qreal fold = 4;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void textLines(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(120, 120, 160), 1));
    // For a page from 1.5 to 14.5 the lines fall at 6.5, 9 and 11.5: below the fold and clear of
    // the bottom edge.
    for (qreal y = r.top() + 5; y < r.bottom() - 1; y += 2.5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

// Draws the shaft, then a filled triangle pointing the same way, for any direction.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour)
{
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QPointF d = to - from;
    // The floor of 1 avoids a division by zero when both ends coincide.
    const qreal len = std::max(1.0, std::hypot(d.x(), d.y()));
    const QPointF u(d.x() / len, d.y() / len);
    const QPointF n(-u.y(), u.x());
    QPolygonF head;
    // Here u runs along the arrow and n across it. From (7, 9) to (13.5, 9) the tip is at (15, 9)
    // and the base corners at (10, 12.5) and (10, 5.5), so the head reaches 1.5 beyond the given
    // end.
    head << to + u * 1.5 << to - u * 3.5 + n * 3.5 << to - u * 3.5 - n * 3.5;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

} // namespace

QIcon ToolbarPicture(const QString& key)
{
    if (key == u"new")
        return drawn([](QPainter& p) {
            // The page comes first, so the yellow disc lies over its top left corner.
            page(p, QRectF(3.5, 1.5, 10, 13));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(240, 200, 40));
            p.drawEllipse(QPointF(4, 3), 2.5, 2.5);
        });
    if (key == u"open")
        return drawn([](QPainter& p) {
            p.setPen(QPen(QColor(140, 100, 20), 1));
            p.setBrush(QColor(230, 190, 80));
            p.drawRect(QRectF(1.5, 4.5, 12, 9));
            p.drawRect(QRectF(1.5, 3, 5, 2));
            QPolygonF front;
            // The slanted front is painted last and hides the lower part of the folder's back.
            front << QPointF(3.5, 7.5) << QPointF(15, 7.5) << QPointF(13, 13.5) << QPointF(1.5, 13.5);
            p.setBrush(QColor(250, 220, 120));
            p.drawPolygon(front);
        });
    if (key == u"save")
        return drawn([](QPainter& p) {
            p.setPen(QPen(QColor(20, 40, 90), 1));
            p.setBrush(QColor(50, 90, 170));
            p.drawRect(QRectF(1.5, 1.5, 13, 13));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4, 1.5, 8, 5));
            p.setBrush(QColor(200, 200, 210));
            p.drawRect(QRectF(4.5, 9.5, 7, 5));
        });
    if (key == u"add")
        return drawn([](QPainter& p) {
            // Without an outline the two bars merge into one cross, centred on 8 both ways.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 150, 50));
            p.drawRoundedRect(QRectF(6, 1.5, 4, 13), 1, 1);
            p.drawRoundedRect(QRectF(1.5, 6, 13, 4), 1, 1);
        });
    if (key == u"delete")
        return drawn([](QPainter& p) {
            // The round caps add half the pen's width, so the strokes reach from 2 to 14.
            p.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
            p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        });
    if (key == u"copy")
        return drawn([](QPainter& p) {
            page(p, QRectF(1.5, 1.5, 8, 10));
            // The second page's white fill hides the part of the first that it overlaps.
            page(p, QRectF(6.5, 4.5, 8, 10));
        });
    if (key == u"export")
        return drawn([](QPainter& p) {
            page(p, QRectF(1.5, 1.5, 9, 13));
            textLines(p, QRectF(1.5, 1.5, 9, 13));
            // The arrow starts on the page and leaves it to the right; the insert picture has it
            // come in from the left.
            arrow(p, QPointF(7, 9), QPointF(13.5, 9), QColor(30, 120, 200));
        });
    if (key == u"insert")
        return drawn([](QPainter& p) {
            page(p, QRectF(5.5, 1.5, 9, 13));
            textLines(p, QRectF(5.5, 1.5, 9, 13));
            arrow(p, QPointF(1, 8), QPointF(8.5, 8), QColor(200, 110, 20));
        });
    if (key == u"ptrsafe") // "64" on a chip
        return drawn([](QPainter& p) {
            p.setPen(QPen(QColor(40, 40, 40), 1));
            p.setBrush(QColor(220, 225, 235));
            p.drawRect(QRectF(1.5, 2.5, 13, 11));
            QFont f = p.font();
            f.setBold(true);
            // A size in pixels, unlike one in points, keeps the digits inside the chip at any
            // screen resolution.
            f.setPixelSize(9);
            p.setFont(f);
            p.setPen(QColor(30, 60, 140));
            p.drawText(QRectF(1, 2, 14, 12), Qt::AlignCenter, QStringLiteral("64"));
        });
    if (key == u"find")
        return drawn([](QPainter& p) {
            p.setPen(QPen(QColor(60, 60, 60), 2));
            p.setBrush(QColor(200, 230, 255));
            p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
            p.setPen(QPen(QColor(110, 70, 30), 3, Qt::SolidLine, Qt::RoundCap));
            // The handle begins just outside the ring, whose edge on the diagonal is near 9.7, and
            // its round cap closes the gap.
            p.drawLine(QPointF(10, 10), QPointF(14, 14));
        });
    if (key == u"settings")
        return drawn([](QPainter& p) {
            p.setPen(QPen(QColor(110, 80, 40), 1));
            p.setBrush(QColor(235, 215, 175));
            p.drawEllipse(QRectF(1.5, 2.5, 13, 11));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(16, 16, 255));
            p.drawEllipse(QPointF(5, 6), 1.8, 1.8);
            p.setBrush(QColor(0, 128, 0));
            p.drawEllipse(QPointF(9, 5), 1.8, 1.8);
            p.setBrush(Qt::black);
            p.drawEllipse(QPointF(11, 9), 1.8, 1.8);
        });
    return {};
}

QIcon CategoryPicture(int icon)
{
    QColor colour;
    QString letter;
    switch (icon) {
    case 1:
        colour = QColor(40, 90, 190);
        letter = QStringLiteral("C");
        break;
    case 2:
        colour = QColor(30, 140, 60);
        letter = QStringLiteral("D");
        break;
    case 3:
        colour = QColor(200, 110, 20);
        letter = QStringLiteral("T");
        break;
    default:
        // Other numbers return a null icon before anything is painted.
        return {};
    }
    return drawn([&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(11);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, letter);
    });
}
