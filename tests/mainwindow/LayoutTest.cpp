// The window's layout formulas, the minimum size and the three splitter bars.
#include "common/TestRegistry.h"
#include "common/WindowFixture.h"
#include "mainwindow/ItemListView.h"
#include "mainwindow/MainLayout.h"
#include "mainwindow/NameListBox.h"
#include "mainwindow/SplitterBar.h"
#include "selection/ItemList.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

// Checks the placing of the main window's controls twice: as pure arithmetic in ComputeMainLayout
// and as geometry of a shown window. Three stored sizes, MainWidth, RtbHeight and AddHeight, feed
// the formulas together with the inner area, and a main width or list height that does not fit is
// clamped. A drag moves only its bar; the release turns the bar's place into a size and lays the
// window out again. Since clamping changes the stored sizes, later expectations in a test build on
// the results of earlier steps.
class LayoutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    // Loads the window and waits until it is on screen, so that its sizes have settled. A timeout
    // gives just a warning, because QVERIFY returns without a value and cannot be used in a
    // function that returns a reference.
    frmMain& shown()
    {
        frmMain& w = f->load();
        if (!QTest::qWaitForWindowExposed(&w))
            qWarning("window not exposed");
        return w;
    }

    // Resizes the inner area to w by h, waiting for the window to follow.
    static bool resizeInner(frmMain& window, int w, int h)
    {
        // What the window needs around the inner area; added to the wanted size, it makes the
        // inner area come out at w by h.
        const QSize extra = window.size() - window.ClientArea->size();
        window.resize(QSize(w, h) + extra);
        // False after two seconds without the exact size, for example when the window's minimum is
        // larger; callers must check it.
        return QTest::qWaitFor([&] { return window.ClientArea->size() == QSize(w, h); }, 2000);
    }

    // A left-button drag on a bar by `delta` along its direction, as the mouse does it.
    static void drag(SplitterBar* bar, int delta, bool release = true)
    {
        const QPoint start = bar->rect().center();
        const QPoint end = start + (bar->isVertical() ? QPoint(delta, 0) : QPoint(0, delta));
        QTest::mousePress(bar, Qt::LeftButton, {}, start);
        // A move has no button of its own but reports the left one as held. Building the event by
        // hand fixes both values.
        QMouseEvent move(QEvent::MouseMove, QPointF(end), QPointF(bar->mapToGlobal(end)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
        if (release)
            QTest::mouseRelease(bar, Qt::LeftButton, {}, end);
    }

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each data row too, so no row works on the window
    // of the one before.
    void init() { f = std::make_unique<WindowFixture>(); }
    void cleanup() { f.reset(); }

    void formulas_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("mainWidth");
        QTest::addColumn<int>("rtbHeight");
        QTest::addColumn<int>("addHeight");
        QTest::addColumn<int>("expectedMainWidth");
        QTest::addColumn<int>("expectedAddHeight");
        QTest::addColumn<QRect>("lstAdd");
        QTest::addColumn<QRect>("lstShare");
        QTest::addColumn<QRect>("rtb");
        // At the design size the stored 300 does not fit and shrinks to 282.
        QTest::newRow("design size") << 614 << 501 << 300 << 146 << 300 << 300 << 282
                                     << QRect(305, 68, 152, 282) << QRect(460, 68, 152, 282)
                                     << QRect(2, 353, 610, 146);
        // The main width may reach w - 200, so 300 becomes 250. Each list then gets half of 450 -
        // 255 - 5 = 190, which is 95.
        QTest::newRow("narrow window")
            << 450 << 501 << 300 << 146 << 300 << 250 << 282 << QRect(255, 68, 95, 282)
            << QRect(353, 68, 95, 282) << QRect(2, 353, 446, 146);
        // AddHeight may reach h - rtbHeight - 73: 300 - 146 - 73 = 81, so 100 is cut to 81 and the
        // lists still start at 68.
        QTest::newRow("low window") << 614 << 300 << 300 << 146 << 100 << 300 << 81 << QRect(305, 68, 152, 81)
                                    << QRect(460, 68, 152, 81) << QRect(2, 152, 610, 146);
        // 607 - 305 - 5 = 297 is odd; lstAdd gets 148 and lstShare the remaining 149.
        QTest::newRow("odd pixel to the shared list")
            << 607 << 501 << 300 << 146 << 300 << 300 << 282 << QRect(305, 68, 148, 282)
            << QRect(456, 68, 149, 282) << QRect(2, 353, 603, 146);
        // The limits here are 700 for the main width and 427 for AddHeight, so 350 and 250 pass
        // through unchanged.
        QTest::newRow("sizes that fit stay")
            << 900 << 700 << 350 << 200 << 250 << 350 << 250 << QRect(355, 245, 270, 250)
            << QRect(628, 245, 270, 250) << QRect(2, 498, 896, 200);
    }
    void formulas()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, mainWidth);
        QFETCH(int, rtbHeight);
        QFETCH(int, addHeight);
        const MainLayout l = ComputeMainLayout(w, h, mainWidth, rtbHeight, addHeight);
        QTEST(l.mainWidth, "expectedMainWidth");
        QTEST(l.addHeight, "expectedAddHeight");
        QTEST(l.lstAdd, "lstAdd");
        QTEST(l.lstShare, "lstShare");
        QTEST(l.rtb, "rtb");
        // The bars stand at their resting places, which the release rule inverts.
        QCOMPARE(l.posMainWidth.left(),
                 BarRestingPlace(BarKind::MainWidth, h, l.mainWidth, rtbHeight, l.addHeight));
        QCOMPARE(l.posRtbHeight.top(),
                 BarRestingPlace(BarKind::RtbHeight, h, l.mainWidth, rtbHeight, l.addHeight));
        QCOMPARE(l.posAddHeight.top(),
                 BarRestingPlace(BarKind::AddHeight, h, l.mainWidth, rtbHeight, l.addHeight));
        // Going back from place to size must give the size the layout used. At the design size the
        // bar stands at 65, and 501 - 65 - 146 - 8 = 282.
        QCOMPARE(SizeFromBarPosition(BarKind::AddHeight, l.posAddHeight.top(), h, rtbHeight), l.addHeight);
        QCOMPARE(SizeFromBarPosition(BarKind::RtbHeight, l.posRtbHeight.top(), h, rtbHeight), rtbHeight);
        QCOMPARE(l.lists, QRect(2, 48, l.mainWidth, h - rtbHeight - 53));
        QCOMPARE(l.lstFind.height(), l.lstAdd.top() - 51);
        QCOMPARE(l.addColumnWidth, l.lstAdd.width() - 20);
    }

    void theWindowPlacesItsControls()
    {
        frmMain& w = shown();
        // The design size had no room for the default 300 of AddHeight; the clamp stays.
        QCOMPARE(w.AddHeight, 282);
        QVERIFY(resizeInner(w, 700, 520));
        // With 520 pixels the limit is 520 - 146 - 73 = 301, so the default 300 would fit again,
        // but the stored 282 is what counts.
        const MainLayout l = ComputeMainLayout(700, 520, 300, 146, 282);
        QCOMPARE(w.lstConst->geometry(), l.lists);
        QCOMPARE(w.lstType->geometry(), l.lists);
        QCOMPARE(w.txtInput->geometry(), QRect(2, 26, 300, 19));
        QCOMPARE(w.txtFind->geometry(), QRect(305, 26, 700 - 307, 19));
        QCOMPARE(w.lstFind->geometry(), l.lstFind);
        QCOMPARE(w.lstAdd->geometry(), l.lstAdd);
        QCOMPARE(w.lstShare->geometry(), l.lstShare);
        QCOMPARE(w.RTB->geometry(), QRect(2, 520 - 146 - 2, 696, 146));
        QCOMPARE(w.PosMainWidth->geometry(), l.posMainWidth);
        QCOMPARE(w.PosRtbHeight->geometry(), l.posRtbHeight);
        QCOMPARE(w.PosAddHeight->geometry(), l.posAddHeight);
    }

    // The single column of each item list is the list's width less 20, and a long name
    // ends at the column's edge, also after the window changed size.
    void theItemListsColumnIsTheListLess20()
    {
        frmMain& w = shown();
        // Wide enough to overflow the column, so the width measured below is the column's limit
        // and not that of the text.
        w.SharedItems->insert(1, QString(200, u'W'), 1);
        for (const QSize inner : {QSize(700, 520), QSize(900, 600)}) {
            QVERIFY(resizeInner(w, inner.width(), inner.height()));
            for (ItemListView* list : {w.lstAdd, w.lstShare}) {
                QCOMPARE(list->columnWidth(), list->width() - 20);
            }
            QCOMPARE(w.lstShare->visualRect(w.SharedItems->index(0, 0)).width(), w.lstShare->width() - 20);
        }
    }

    void theWindowKeepsItsMinimumSize()
    {
        frmMain& w = shown();
        // The title bar and borders. resize() sets the size without them, while the minimum of 622
        // by 400 is checked with them.
        const QSize extra = w.frameGeometry().size() - w.size();
        w.resize(QSize(500, 300) - extra);
        QVERIFY(QTest::qWaitFor([&] { return w.frameGeometry().width() == 622; }, 2000));
        QVERIFY(QTest::qWaitFor([&] { return w.frameGeometry().height() == 400; }, 2000));
        w.resize(QSize(800, 300) - extra);
        QVERIFY(QTest::qWaitFor([&] { return w.frameGeometry().height() == 400; }, 2000));
        QCOMPARE(w.frameGeometry().width(), 800);
    }

    void draggingTheVerticalBar_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expectedMainWidth");
        QTest::newRow("to the right") << 40 << 340;
        QTest::newRow("to the left") << -60 << 240;
        // The bar stands 2 pixels right of the main width, so a stop at x = 100 gives 98. In the
        // next row the stop is at 500, which gives 498.
        QTest::newRow("far left stops at 100") << -1000 << 98;
        QTest::newRow("far right stops 200 from the edge") << 1000 << 700 - 200 - 2;
        QTest::newRow("no movement") << 0 << 300;
    }
    void draggingTheVerticalBar()
    {
        QFETCH(int, delta);
        frmMain& w = shown();
        QVERIFY(resizeInner(w, 700, 520));
        drag(w.PosMainWidth, delta, false);
        QVERIFY(w.PosMainWidth->isDragged());
        QCOMPARE(w.PosMainWidth->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(w.lstConst->width(), 300); // only the bar moves while dragging
        // Released at the bar's centre whatever the delta was: the size comes from where the bar
        // stands, not from the release point.
        QTest::mouseRelease(w.PosMainWidth, Qt::LeftButton, {}, w.PosMainWidth->rect().center());
        QVERIFY(!w.PosMainWidth->isDragged());
        QTEST(w.MainWidth, "expectedMainWidth");
        QCOMPARE(w.lstConst->width(), w.MainWidth);
        QCOMPARE(w.PosMainWidth->x(), w.MainWidth + 2);
        QVERIFY(w.PosMainWidth->palette().color(QPalette::Window) != QColor(Qt::black));
    }

    void draggingTheHorizontalBars()
    {
        frmMain& w = shown();
        QVERIFY(resizeInner(w, 700, 520));
        drag(w.PosRtbHeight, -30);
        // The bar goes from 369 to 339, and 520 - 339 - 5 = 176.
        QCOMPARE(w.RtbHeight, 176);
        QCOMPARE(w.RTB->geometry(), QRect(2, 520 - 176 - 2, 696, 176));
        QCOMPARE(w.AddHeight, 520 - 176 - 73); // the taller display squeezed the lists
        drag(w.PosAddHeight, 50);
        // After the squeeze AddHeight is 271 and its bar stands at 65; 50 lower is 115, and 520 -
        // 176 - 115 - 8 = 221.
        QCOMPARE(w.AddHeight, 221);
        QCOMPARE(w.lstAdd->height(), 221);
        QCOMPARE(w.lstShare->height(), 221);
        drag(w.PosAddHeight, -1000); // stops at the upper limit of 65
        QCOMPARE(w.PosAddHeight->y(), 65);
        QCOMPARE(w.AddHeight, 520 - 65 - 176 - 8);
        drag(w.PosRtbHeight, 1000); // stops 29 pixels above the bottom
        // The bar stops at 491, which leaves 520 - 491 - 5 = 24 for the display.
        QCOMPARE(w.RtbHeight, 520 - (520 - 29) - 5);
    }

    void escapeCancelsTheDrag()
    {
        frmMain& w = shown();
        QVERIFY(resizeInner(w, 700, 520));
        drag(w.PosMainWidth, 80, false);
        // The resting place is 302; the bar has followed the mouse by 80 but nothing is stored
        // yet.
        QCOMPARE(w.PosMainWidth->x(), 382);
        QTest::keyClick(w.PosMainWidth, Qt::Key_Escape);
        QVERIFY(!w.PosMainWidth->isDragged());
        QCOMPARE(w.PosMainWidth->x(), 302);
        QCOMPARE(w.PosMainWidth->mousePointer(), 0);
        // Further moves and the release change nothing.
        QMouseEvent move(QEvent::MouseMove, QPointF(120, 1), w.PosMainWidth->mapToGlobal(QPointF(120, 1)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.PosMainWidth, &move);
        QCOMPARE(w.PosMainWidth->x(), 302);
        // The button is still down after Escape, so its release arrives later and must not store a
        // size.
        QTest::mouseRelease(w.PosMainWidth, Qt::LeftButton, {}, QPoint(120, 1));
        QCOMPARE(w.MainWidth, 300);
        QCOMPARE(w.lstConst->width(), 300);
        // The drag is over: a move with the button held moves nothing.
        QCoreApplication::sendEvent(w.PosMainWidth, &move);
        QCOMPARE(w.PosMainWidth->x(), 302);
    }

    void aDoubleClickChangesNoSize()
    {
        frmMain& w = shown();
        QVERIFY(resizeInner(w, 700, 520));
        const int addHeight = w.AddHeight;
        // A double click as the mouse gives it: press, release, the second press, release.
        QTest::mouseClick(w.PosRtbHeight, Qt::LeftButton, {}, QPoint(10, 1));
        QTest::mouseDClick(w.PosRtbHeight, Qt::LeftButton, {}, QPoint(10, 1));
        QVERIFY(!w.PosRtbHeight->isDragged());
        // A move after the double click, with the button still down, moves nothing.
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 40), w.PosRtbHeight->mapToGlobal(QPointF(10, 40)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.PosRtbHeight, &move);
        QTest::mouseRelease(w.PosRtbHeight, Qt::LeftButton, {}, QPoint(10, 40));
        QCOMPARE(w.RtbHeight, 146);
        QCOMPARE(w.AddHeight, addHeight);
        QCOMPARE(w.PosRtbHeight->y(), 520 - 146 - 5);
    }

    void aMoveWithoutButtonsShowsTheSizingPointer()
    {
        frmMain& w = shown();
        QMouseEvent hover(QEvent::MouseMove, QPointF(1, 5), w.PosRtbHeight->mapToGlobal(QPointF(1, 5)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // The same event goes to both bars: with no button held, each only shows its pointer, 9
        // for the vertical bar and 7 for the horizontal one.
        QCoreApplication::sendEvent(w.PosRtbHeight, &hover);
        QCoreApplication::sendEvent(w.PosMainWidth, &hover);
        QCOMPARE(w.PosMainWidth->mousePointer(), 9);
        QCOMPARE(w.PosRtbHeight->mousePointer(), 7);
        QCOMPARE(w.PosMainWidth->cursor().shape(), Qt::SizeHorCursor);
    }

    // With fresh settings the first layout already fills the inner area the window got,
    // before any resize or drag.
    void firstLayoutUsesTheRealSize()
    {
        frmMain& w = shown();
        // The window's sizes are already clamped, so computing with them again changes nothing and
        // yields the places in use.
        const MainLayout l = ComputeMainLayout(w.ClientArea->width(), w.ClientArea->height(), w.MainWidth,
                                               w.RtbHeight, w.AddHeight);
        QCOMPARE(w.RTB->geometry(), l.rtb);
        QCOMPARE(w.txtFind->geometry(), l.txtFind);
        QCOMPARE(w.lstFind->geometry(), l.lstFind);
        QCOMPARE(w.lstShare->geometry(), l.lstShare);
        // QRect's right() is left + width - 1: 2 + (width - 4) - 1 = width - 3, a margin of 2
        // pixels.
        QCOMPARE(w.RTB->geometry().right(), w.ClientArea->width() - 3);
    }

    // Tab follows the road of a declaration through the window.
    void tabWalksTheWindowInOrder()
    {
        f->writeDatabase(QStringLiteral("road.api"), databaseBytes("Road", {{"ONE", ConstDef("", "1")}}));
        frmMain& w = f->load(f->scratch.file(QStringLiteral("road.api")));
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Shows the declares, so lstDeclare is the list on the road; Tab passes over the two
        // hidden lists.
        w.cmbSelector->setCurrentIndex(1);
        const QList<QWidget*> road{w.cmbSelector, w.cmbRange, w.txtInput, w.lstDeclare, w.txtFind,
                                   w.lstFind,     w.lstAdd,   w.lstShare, w.RTB};
        w.cmbDatabase->setFocus(Qt::TabFocusReason);
        for (QWidget* next : road) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }
};

QUILLORY_TEST(LayoutTest);
#include "LayoutTest.moc"
