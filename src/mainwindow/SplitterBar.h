#pragma once
// A splitter bar of the main window: a thin picture box whose mouse and key events go to
// the window's PosBar_ handlers, which move it and take the new sizes from it.
#include "mainwindow/MainLayout.h"

#include <QWidget>

class SplitterBar : public QWidget {
    Q_OBJECT
public:
    SplitterBar(BarKind kind, QWidget* parent);

    BarKind kind() const { return kind_; }
    bool isVertical() const { return kind_ == BarKind::MainWidth; }

    // Black while dragged, the button face at rest.
    void setDragged(bool dragged);
    bool isDragged() const { return dragged_; }

    // Basic mouse pointer numbers: 0 default, 7 north-south, 9 west-east.
    void setMousePointer(int pointer);
    int mousePointer() const { return pointer_; }

    // The bar's position along its direction of movement (left or top).
    int position() const;
    void setPosition(int position);

private:
    BarKind kind_;
    bool dragged_ = false;
    int pointer_ = 0;
};
