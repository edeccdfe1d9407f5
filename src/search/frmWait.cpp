#include "search/frmWait.h"

#include "platform/Dialogs.h"
#include "platform/KeyCodes.h"
#include "platform/Screen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

namespace {

QPointer<frmWait>& currentWaitWindow()
{
    static QPointer<frmWait> window;
    return window;
}

} // namespace

frmWait::frmWait(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWait"));
    setWindowTitle(ApplicationTitle);
    // A fixed dialog frame without minimize and maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    Label1 = new QLabel(
        QStringLiteral("Uvoľnuje sa pamäť.\r\nMôže to trvať niekoľko sekúnd.\r\nČakajte prosím..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    // The design size, grown where this platform's font needs more room for the text.
    const QSize text = Label1->sizeHint();
    setFixedSize(qMax(2475 / 15, text.width() + 24), qMax(840 / 15, text.height() + 12));
    Label1->setGeometry(0, 0, width(), height());
    // A click on the text closes the window as a click on the picture box does.
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);

    picEvent = new QWidget(this);
    picEvent->setObjectName(QStringLiteral("picEvent"));
    picEvent->setGeometry(rect());
    picEvent->lower();
    picEventRoute_ =
        RouteControlEvents(picEvent, {.MouseDown = [this](int button, int shift, const QPoint& at) {
                               picEvent_MouseDown(button, shift, at.x(), at.y());
                           }});

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    currentWaitWindow() = this;
}

frmWait::~frmWait()
{
    if (currentWaitWindow() == this)
        currentWaitWindow() = nullptr;
}

void frmWait::picEvent_MouseDown(int, int, int, int)
{
    close();
}

void frmWait::hideEvent(QHideEvent* event)
{
    // A closing window waits for its deletion; the next caller gets a window of its own.
    if (currentWaitWindow() == this)
        currentWaitWindow() = nullptr;
    QDialog::hideEvent(event);
}

frmWait* WaitWindow()
{
    return currentWaitWindow().data();
}

void ShowWaitWindowUntilIdle()
{
    QPointer<frmWait> window = WaitWindow();
    if (!window)
        window = new frmWait;
    window->show();
    window->raise();
    Screen::DoEvents();
    if (!window)
        return; // closed by a click while it painted
    window->repaint();
    // Posted, not sent: it waits in the queue behind the caller's work.
    const QPointF at(1, 1);
    QCoreApplication::postEvent(
        window->picEvent, new QMouseEvent(QEvent::MouseButtonPress, at, window->picEvent->mapToGlobal(at),
                                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
}
