#pragma once
// A splitter bar of the main window: a thin picture box that reports its mouse and key
// events to the window, which moves it and takes the new sizes from it.
#include "mainwindow/MainLayout.h"

#include <QWidget>

class frmMain;

class SplitterBar : public QWidget {
    Q_OBJECT
public:
    SplitterBar(BarKind kind, frmMain* owner, QWidget* parent);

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

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int screenCoordinate(const QMouseEvent* event) const;

    BarKind kind_;
    frmMain* owner_;
    bool dragged_ = false;
    int pointer_ = 0;
};
