/*
 * Turns the Qt events of a splitter bar into calls on the owning window, with buttons, modifiers
 * and keys translated first. The bar holds only its look and its place along one axis; the PosBar
 * handlers of the window decide what a drag does. A vertical bar moves along x, the other kinds
 * along y.
 */
#include "mainwindow/frmMain_splitter.h"

#include "mainwindow/frmMain.h"
#include "platform/KeyCodes.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

SplitterBar::SplitterBar(BarKind kind, frmMain* owner, QWidget* parent)
    : QWidget(parent), kind_(kind), owner_(owner)
{
    setAutoFillBackground(true);
    setMouseTracking(true);         // the pointer changes on a move without a button
    setFocusPolicy(Qt::ClickFocus); // Escape reaches the bar being dragged
    setDragged(false);
}

void SplitterBar::setDragged(bool dragged)
{
    dragged_ = dragged;
    QPalette p = palette();
    // Only the Window role is changed, so the Button colour stays in the palette to be taken back
    // when the drag ends.
    p.setColor(QPalette::Window, dragged ? QColor(Qt::black) : p.color(QPalette::Button));
    setPalette(p);
}

void SplitterBar::setMousePointer(int pointer)
{
    pointer_ = pointer;
    if (pointer == 9)
        setCursor(Qt::SizeHorCursor);
    else if (pointer == 7)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

int SplitterBar::position() const
{
    return isVertical() ? x() : y();
}

void SplitterBar::setPosition(int position)
{
    if (isVertical())
        move(position, y());
    else
        move(x(), position);
}

int SplitterBar::screenCoordinate(const QMouseEvent* event) const
{
    // Global coordinates do not shift when the bar itself moves under the pointer, as positions
    // relative to the bar would during a drag.
    const QPoint p = event->globalPosition().toPoint();
    return isVertical() ? p.x() : p.y();
}

void SplitterBar::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    owner_->PosBar_MouseDown(this, MouseButtonFromQt(event->button()), ShiftStateFromQt(event->modifiers()),
                             screenCoordinate(event));
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event)
{
    // A move has no single button that caused it, so the whole set of held buttons is passed,
    // unlike for press and release.
    owner_->PosBar_MouseMove(this, MouseButtonsFromQt(event->buttons()), ShiftStateFromQt(event->modifiers()),
                             screenCoordinate(event));
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event)
{
    owner_->PosBar_MouseUp(this, MouseButtonFromQt(event->button()), ShiftStateFromQt(event->modifiers()),
                           screenCoordinate(event));
}

void SplitterBar::mouseDoubleClickEvent(QMouseEvent*)
{
    owner_->PosBar_DblClick(this);
}

void SplitterBar::keyPressEvent(QKeyEvent* event)
{
    int keyCode = VirtualKeyFromQt(event->key());
    owner_->PosBar_KeyDown(this, keyCode, ShiftStateFromQt(event->modifiers()));
    // A keyCode of 0 after the call means the key is used up; other keys go on to QWidget's own
    // handling.
    if (keyCode == 0)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}
