/*
 * Shows a small picture window during start and removes it by timer or on request. ShowSplash
 * creates the window, StartSplashUnloadTimer starts the countdown once the main window is up, and
 * UnloadSplash closes it early. Both ways of removal go through close(), so closeEvent stops the
 * timer and resets SplashShown, and Qt then deletes the window.
 */
#include "mainwindow/frmSplash.h"

#include "platform/Screen.h"
#include "product/Product.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>

bool SplashShown = false;

namespace {

QPointer<frmSplash>& splashWindow()
{
    // QPointer becomes null by itself when the window is deleted, so later calls find no window
    // instead of a dangling pointer.
    static QPointer<frmSplash> window;
    return window;
}

// A quill over a page: the program's picture, drawn rather than shipped.
void drawQuill(QPainter& p, const QRectF& area)
{
    p.save();
    // All coordinates below are relative to the centre of the area; restore() at the end undoes
    // this shift and the rotation.
    p.translate(area.center());
    // The page.
    p.setPen(QPen(QColor(200, 200, 200), 1.5));
    p.setBrush(QColor(245, 242, 232));
    p.drawRoundedRect(QRectF(-55, -40, 110, 80), 4, 4);
    p.setPen(QPen(QColor(150, 160, 190), 1.2));
    // Five text lines at y = -22, -10, 2, 14 and 26; the last stops at x = 0, like the short end
    // of a paragraph.
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(-42, -22 + i * 12), QPointF(i == 4 ? 0 : 42, -22 + i * 12));
    // The feather.
    p.rotate(-35);
    QPainterPath vane;
    vane.moveTo(0, 62);
    vane.cubicTo(-26, 20, -22, -40, 4, -78);
    vane.cubicTo(24, -40, 22, 20, 0, 62);
    QLinearGradient fill(QPointF(-20, 0), QPointF(20, 0));
    fill.setColorAt(0, QColor(90, 150, 220));
    fill.setColorAt(1, QColor(220, 235, 250));
    p.setPen(QPen(QColor(40, 70, 120), 1.5));
    p.setBrush(fill);
    p.drawPath(vane);
    p.setPen(QPen(QColor(40, 60, 100), 2));
    p.drawLine(QPointF(0, 78), QPointF(2, -70));
    p.restore();
}

} // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // Closing also deletes the window, so no caller may delete it or keep a plain pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(400, 300); // 6000 by 4500 twips
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    setPalette(pal);
    setAutoFillBackground(true);
    // Centres the window by subtracting its own middle: on a 1920 by 1080 screen at the origin,
    // (959, 539) - (199, 149) puts the corner at (760, 390).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    // The timer is only prepared here. It repeats, so Form_Unload has to stop it.
    tmrUnload = new QTimer(this);
    tmrUnload->setInterval(500);
    tmrUnload->setSingleShot(false);
    connect(tmrUnload, &QTimer::timeout, this, &frmSplash::tmrUnload_Timer);
}

frmSplash::~frmSplash()
{
    // The pointer is still set here, since Qt clears it only in the base class destructors. The
    // test keeps the end of an older window from resetting the flag of a newer one.
    if (splashWindow() == this)
        SplashShown = false;
}

void frmSplash::tmrUnload_Timer()
{
    close();
}

void frmSplash::Form_Unload(int&)
{
    tmrUnload->stop();
    SplashShown = false;
}

void frmSplash::closeEvent(QCloseEvent* event)
{
    int cancel = 0;
    Form_Unload(cancel);
    event->accept();
}

void frmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(rect(), QColor(0x40, 0x40, 0x40));
    drawQuill(p, QRectF(0, 20, width(), 170));
    QFont title = font();
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(235, 235, 235));
    p.drawText(QRectF(0, 190, width(), 44), Qt::AlignCenter, QStringLiteral(QUILLORY_PRODUCT));
    QFont small = font();
    small.setPixelSize(13);
    p.setFont(small);
    p.setPen(QColor(180, 180, 180));
    p.drawText(QRectF(0, 236, width(), 22), Qt::AlignCenter,
               QStringLiteral("Deklarácie Windows API pre programátorov v Basicu"));
    p.setPen(QColor(120, 120, 120));
    p.drawText(QRectF(0, 266, width() - 12, 22), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral(QUILLORY_VENDOR));
}

frmSplash* SplashWindow()
{
    return splashWindow().data();
}

void ShowSplash()
{
    auto* splash = new frmSplash;
    splashWindow() = splash;
    splash->show();
    splash->raise();
    Screen::DoEvents(); // let it paint before the main window's load
    SplashShown = true;
}

void StartSplashUnloadTimer()
{
    // Does nothing when the splash window is already gone.
    if (frmSplash* splash = SplashWindow()) {
        splash->raise(); // stays above the main window that just came up
        splash->tmrUnload->start();
    }
}

void UnloadSplash()
{
    if (frmSplash* splash = SplashWindow())
        splash->close();
}
