/*
 * Keeps a bar's look and its place along one axis, which its kind decides; it moves only when told
 * to.
 */
#include "mainwindow/SplitterBar.h"

#include <QPalette>

SplitterBar::SplitterBar(BarKind kind, QWidget* parent) : QWidget(parent), kind_(kind)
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
    // The automatic background uses the Window colour. Button is never overwritten, so the resting
    // colour can be taken from it after a drag.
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
    // The coordinate across the movement stays as the layout set it.
    if (isVertical())
        move(position, y());
    else
        move(x(), position);
}
