// The add-in's connection against a scripted environment: what it installs and in which
// order, the clipboard picture it borrows, its failure questions, and when the
// disconnection ends the program.
#include "addin/Connect.h"
#include "IdeFixture.h"
#include "addin/AddInBitmap.h"
#include "addin/IdeInstances.h"
#include "addin/VBIdeControl.h"
#include "addin/frmIdeContainer.h"
#include "common/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Expected as both the tooltip and the caption of the first toolbar button; the menu item and the
// check's button have texts of their own.
const QString ProductText = u"Kestrelon Quillory 3.0"_s;
// A failed step shows two boxes in turn: first the run-time error with a lone OK button, then the
// question naming the step, in StepStyle. The tests queue them in that order.
const int RuntimeStyle = Msg::OKOnly | Msg::Exclamation;
const int StepStyle = Msg::AbortRetryIgnore | Msg::Critical;

QImage solid(QColor colour, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// QImage's comparison also looks at the format, and a face decoded from PNG need not have the
// format of the bitmap it came from, so both sides are converted first. A face that fails to
// decode is a null image, and its size already differs from a real bitmap's.
bool samePixels(const QImage& a, const QImage& b)
{
    return a.size() == b.size() &&
           a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// The question names the procedure as well as the step, so a step number has a meaning only
// together with the handler it belongs to: step 5 is used below for the disconnection.
QString failureOf(int step, bool connecting = true)
{
    return StepFailureMessage(
        connecting ? u"IDTExtensibility_OnConnection"_s : u"IDTExtensibility_OnDisconnection"_s, step);
}

// What a failure scripted with failNext is expected to look like to the user.
const QString InvalidArgumentText = u"Run-time error '5'.\r\n\r\nInvalid procedure call or argument"_s;

} // namespace

// The Connect objects are locals of the tests, so they are destroyed before cleanup() takes the
// fixture and its environments away.
class ConnectTest : public QObject {
    Q_OBJECT

    std::unique_ptr<IdeFixture> f;

    // The handler runs all its steps inside this call and asks its questions there, so a test has
    // to script failures and queue the expected boxes before calling. The caller owns the result.
    std::unique_ptr<Connect> connected(const std::shared_ptr<ScriptedIde>& ide)
    {
        auto connection = std::make_unique<Connect>();
        connection->IDTExtensibility_OnConnection(ide, ConnectMode::AfterStartup, nullptr, {});
        return connection;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<IdeFixture>(); }
    void cleanup()
    {
        // Checked before the reset because the script lives in the fixture. A box that was
        // expected but never came fails the test here, and the message lists those that did come.
        QVERIFY2(f->window.dialogs.finished(), qPrintable(f->window.dialogs.shown().join(u'|')));
        f.reset();
    }

    void theButtonAndTheMenuItemComeInOrderWithOurFace()
    {
        auto ide = f->newIde();
        // Put there so that the end of the test can show that installing three faces left the
        // user's picture alone.
        Clipboard::SetPicture(solid(Qt::red, 3));
        auto connection = connected(ide);

        const qsizetype first = ide->calls.indexOf(u"CommandBars.Item Standard"_s);
        // Greater than zero, not merely found: the connection has already made some call to the
        // environment before it looks up the toolbar.
        QVERIFY(first > 0);
        // The comparison runs to the end of the log, so an extra call, a missing one or a changed
        // order fails it. The check's button asks for position 21, one after the first button's
        // 20, and the menu item gets no TooltipText call.
        QCOMPARE(ide->calls.mid(first),
                 QStringList({u"CommandBars.Item Standard"_s, u"Controls.Add Standard 1 20"_s,
                              u"PasteFace Standard"_s, u"TooltipText "_s + ProductText,
                              u"Caption "_s + ProductText, u"CommandBarEvents Standard"_s,
                              u"CommandBars.Item Add-Ins"_s, u"Controls.Add Add-Ins 0 0"_s,
                              u"PasteFace Add-Ins"_s, u"Caption Quill&ory"_s, u"CommandBarEvents Add-Ins"_s,
                              u"CommandBars.Item Standard"_s, u"Controls.Add Standard 1 21"_s,
                              u"PasteFace Standard"_s, u"TooltipText Skontrolovať deklarácie"_s,
                              u"Caption Skontrolovať deklarácie"_s, u"CommandBarEvents Standard"_s}));
        const auto button = ide->controls(u"Standard"_s).value(0);
        const auto item = ide->controls(u"Add-Ins"_s).value(0);
        QVERIFY(button && item);
        QCOMPARE(button->tooltip, ProductText);
        QVERIFY(item->tooltip.isEmpty());
        QVERIFY(samePixels(QImage::fromData(button->face, "PNG"), AddInBitmap101()));
        QVERIFY(samePixels(QImage::fromData(item->face, "PNG"), AddInBitmap101()));
        const auto check = ide->controls(u"Standard"_s).value(1);
        QVERIFY(check);
        QCOMPARE(check->caption, Connect::CheckCaption);
        QCOMPARE(check->tooltip, Connect::CheckCaption);
        QVERIFY(samePixels(QImage::fromData(check->face, "PNG"), CheckBitmap()));
        QVERIFY(!samePixels(CheckBitmap(), AddInBitmap101()));
        QVERIFY(CheckBitmap().colorCount() <= 16);
        QCOMPARE(AddInBitmap101().size(), QSize(16, 16));
        QVERIFY(AddInBitmap101().colorCount() <= 16);
        QVERIFY(samePixels(Clipboard::GetPicture(), solid(Qt::red, 3)));
        // The scripted environment is converted to its base pointer because QCOMPARE wants both
        // sides to be of one type.
        QCOMPARE(connection->VBInstance, std::shared_ptr<VBE>(ide));
    }

    // The face travels in the protocol: the user's clipboard stays as it was.
    void theClipboardStaysAsItWas_data()
    {
        // An empty text or a null picture means that the row puts nothing of that kind on the
        // clipboard.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QImage>("picture");
        QTest::newRow("text") << u"some text"_s << QImage();
        QTest::newRow("picture") << QString() << solid(Qt::red, 3);
        QTest::newRow("empty") << QString() << QImage();
    }
    void theClipboardStaysAsItWas()
    {
        QFETCH(QString, text);
        QFETCH(QImage, picture);
        auto ide = f->newIde();
        // The clipboard outlives a single row, so each row starts by emptying it; otherwise the
        // picture of one row could still be there in the next.
        Clipboard::Clear();
        if (!text.isEmpty())
            Clipboard::SetText(text);
        if (!picture.isNull())
            Clipboard::SetPicture(picture);
        auto connection = connected(ide);
        // Proves that the face did arrive; without this an untouched clipboard would say nothing
        // about how it travelled.
        QVERIFY(samePixels(QImage::fromData(ide->controls(u"Standard"_s).value(0)->face, "PNG"),
                           AddInBitmap101()));
        QCOMPARE(Clipboard::GetText(), text);
        // Comparing only whether a picture exists also catches one left behind in the text and
        // empty rows, where there are no pixels to compare.
        QCOMPARE(Clipboard::GetPicture().isNull(), picture.isNull());
        if (!picture.isNull())
            QVERIFY(samePixels(Clipboard::GetPicture(), picture));
    }

    void bothControlsShowTheMainWindow()
    {
        auto ide = f->newIde();
        // The window is created but not loaded, so the first click has to load it as well as show
        // it.
        frmMain& w = f->window.create();
        auto connection = connected(ide);
        ide->click(u"Standard"_s);
        QVERIFY(MainWindowLoaded);
        QVERIFY(w.isVisible());
        // Hidden again so that the menu item has to show the window by its own click.
        w.hide();
        ide->click(u"Add-Ins"_s);
        QVERIFY(w.isVisible());
    }

    // The check's button reads the module selected in its own environment, whichever
    // module another environment made the active one.
    void theCheckButtonChecksItsEnvironmentsModule()
    {
        auto first = f->newIde();
        auto second = f->newIde();
        f->window.create();
        auto one = connected(first);
        auto two = connected(second);
        auto a = first->addComponent(first->addProject(), u"ModuleA"_s);
        auto b = second->addComponent(second->addProject(), u"ModuleB"_s);
        b->module->lines = QStringList{u"Option Explicit"_s};
        // The order matters: the first environment selects last, so ModuleA is the active module
        // when the second environment's button is clicked, and only a button bound to its own
        // environment reports ModuleB.
        second->select(b);
        first->select(a);
        // Connecting and selecting have filled both logs; they are emptied so that CountOfLines
        // below can only come from the click.
        first->calls.clear();
        second->calls.clear();
        f->window.dialogs.expectMessage(u"Deklarácie v 'ModuleB' zodpovedajú databáze."_s,
                                        Msg::OKOnly | Msg::Information);
        // Index 1 is the check's button; index 0 on the same toolbar is the one that shows the
        // main window.
        second->click(u"Standard"_s, 1);
        QVERIFY(MainWindowLoaded);
        QVERIFY(second->calls.contains(u"CountOfLines"_s));
        QVERIFY(!first->calls.contains(u"CountOfLines"_s));

        // Nothing selected: the window alone.
        second->select(nullptr);
        second->click(u"Standard"_s, 1);
    }

    void eachEnvironmentGetsAWatcherOfItsOwn()
    {
        auto first = f->newIde();
        auto second = f->newIde();
        auto one = connected(first);
        auto two = connected(second);
        const QList<VBIdeControl*>& elements = IdeContainer().VBIDEC;
        // Elements of earlier tests stay in the container, so an element is found by the
        // environment it is bound to and not by its position. Null means that none is bound to it.
        const auto boundTo = [&elements](const std::shared_ptr<ScriptedIde>& ide) -> VBIdeControl* {
            for (VBIdeControl* element : elements)
                if (element->VBI() == std::shared_ptr<VBE>(ide))
                    return element;
            return nullptr;
        };
        VBIdeControl* a = boundTo(first);
        VBIdeControl* b = boundTo(second);
        QVERIFY(a && b && a != b);
        QVERIFY(a->InUse && b->InUse);
        QCOMPARE(a->AddIn.data(), one.get());
        QCOMPARE(b->AddIn.data(), two.get());
        QCOMPARE(b->Index, elements.size() - 1); // the newest element is the highest one
        QCOMPARE(a->size(), QSize(52, 52));
        // The element keeps its size whatever it is given: 300 by 10 is turned back into 52 by 52.
        a->resize(300, 10);
        QCOMPARE(a->size(), QSize(52, 52));

        // The argument is the environment to leave out, and null leaves out none. Once the second
        // is gone, leaving out the first gives false, while null still finds the first.
        QVERIFY(AnotherIdeAlive(nullptr));
        QVERIFY(AnotherIdeAlive(first)); // the second still answers
        second->goAway();
        QVERIFY(!AnotherIdeAlive(first));
        QVERIFY(AnotherIdeAlive(nullptr));
        QVERIFY(!IsIdeAlive(nullptr));
    }

    void aFailedStepIsRetriedOrPassedOver_data()
    {
        // The caption and tooltip columns hold what the first button ends up with. With
        // TooltipText failing at step 17, Retry makes the call again and the text is set; Ignore
        // leaves the tooltip empty, and step 19 still sets the caption.
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("tool tip, retry")
            << u"TooltipText"_s << 17 << Msg::AnswerRetry << ProductText << ProductText;
        QTest::newRow("tool tip, ignore")
            << u"TooltipText"_s << 17 << Msg::AnswerIgnore << ProductText << QString();
        QTest::newRow("caption, ignore")
            << u"Caption"_s << 19 << Msg::AnswerIgnore << QString() << ProductText;
        QTest::newRow("adding, retry")
            << u"Controls.Add"_s << 13 << Msg::AnswerRetry << ProductText << ProductText;
    }
    void aFailedStepIsRetriedOrPassedOver()
    {
        QFETCH(QString, call);
        QFETCH(int, step);
        QFETCH(int, answer);
        QFETCH(QString, caption);
        QFETCH(QString, tooltip);
        auto ide = f->newIde();
        // Only the next call of that name fails. That is the first button's call, and it is also
        // why a retry succeeds.
        ide->failNext(call);
        f->window.dialogs.expectMessage(InvalidArgumentText, RuntimeStyle)
            .expectMessage(failureOf(step), StepStyle, answer);
        auto connection = connected(ide);
        const auto buttons = ide->controls(u"Standard"_s);
        // Two buttons also after a retried Controls.Add: the failed attempt leaves no extra
        // control behind.
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons[0]->caption, caption);
        QCOMPARE(buttons[0]->tooltip, tooltip);
        QCOMPARE(buttons[1]->caption, Connect::CheckCaption); // the check's button after it
        // The menu item is installed whatever happened to the button.
        QCOMPARE(ide->controls(u"Add-Ins"_s).value(0)->caption, u"Quill&ory"_s);
        QVERIFY(f->ends.isEmpty());
    }

    void aButtonThatCouldNotBeAddedFailsEveryStepOnIt()
    {
        auto ide = f->newIde();
        ide->failNext(u"Controls.Add"_s);
        const QString notSet =
            u"Run-time error '91'.\r\n\r\nObject variable or With block variable not set"_s;
        f->window.dialogs.expectMessage(InvalidArgumentText, RuntimeStyle)
            .expectMessage(failureOf(13), StepStyle, Msg::AnswerIgnore);
        // Passing over step 13 leaves no button, so each later step on it fails with error 91 and
        // asks again. With the first failure that makes five pairs, ten boxes in all. Steps 17 and
        // 19 are the tooltip and the caption.
        for (int step : {15, 17, 19, 21})
            f->window.dialogs.expectMessage(notSet, RuntimeStyle)
                .expectMessage(failureOf(step), StepStyle, Msg::AnswerIgnore);
        auto connection = connected(ide);
        QVERIFY(!connection->ToolbarButton);
        // No box is queued for the menu item, so its steps must succeed without the button.
        QVERIFY(connection->MenuItem);
    }

    void abortEndsTheProgramAtOnce()
    {
        auto ide = f->newIde();
        ide->failNext(u"Controls.Add"_s);
        f->window.dialogs.expectMessage(InvalidArgumentText, RuntimeStyle)
            .expectMessage(failureOf(13), StepStyle, Msg::AnswerAbort);
        auto connection = connected(ide);
        // The fixture only records the end and returns, so the handler itself has to stop after
        // it. The empty Add-Ins bar below shows that no further step ran.
        QCOMPARE(f->ends, QList<int>({0}));
        QVERIFY(ide->controls(u"Add-Ins"_s).isEmpty());
    }

    void disconnectingRemovesBothControls_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("retry") << Msg::AnswerRetry;
        QTest::newRow("ignore") << Msg::AnswerIgnore;
    }
    void disconnectingRemovesBothControls()
    {
        QFETCH(int, answer);
        auto ide = f->newIde();
        auto other = f->newIde(); // keeps the process
        auto keeper = connected(other);
        auto connection = connected(ide);
        // Hits the first deletion, the one of the toolbar button. Retry deletes it at the second
        // attempt; Ignore leaves it in the environment, yet the other two controls are deleted and
        // the references are cleared either way.
        ide->failNext(u"Delete"_s);
        f->window.dialogs.expectMessage(InvalidArgumentText, RuntimeStyle)
            .expectMessage(failureOf(5, false), StepStyle, answer);
        connection->IDTExtensibility_OnDisconnection(DisconnectMode::UserClosed, {});
        QCOMPARE(ide->controls(u"Standard"_s).value(0)->deleted, answer == Msg::AnswerRetry);
        QVERIFY(ide->controls(u"Add-Ins"_s).value(0)->deleted);
        QVERIFY(ide->controls(u"Standard"_s).value(1)->deleted);
        QVERIFY(!connection->ToolbarButton && !connection->MenuItem && !connection->VBInstance);
        QVERIFY(!connection->CheckButton);
        QVERIFY(f->ends.isEmpty());
    }

    void whoHoldsTheProcessAtDisconnection_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("otherAlive");
        QTest::addColumn<bool>("ends");
        // The program ends only when no loaded window is shown and no other environment answers. A
        // hidden window does not hold it, and another environment does so even if the window was
        // never loaded.
        QTest::newRow("window shown") << true << true << false << false;
        QTest::newRow("window hidden") << true << false << false << true;
        QTest::newRow("never loaded") << false << false << false << true;
        QTest::newRow("another environment") << true << false << true << false;
        QTest::newRow("never loaded, another") << false << false << true << false;
    }
    void whoHoldsTheProcessAtDisconnection()
    {
        QFETCH(bool, loaded);
        QFETCH(bool, visible);
        QFETCH(bool, otherAlive);
        QFETCH(bool, ends);
        auto ide = f->newIde();
        auto other = f->newIde();
        auto keeper = connected(other);
        // The other environment was connected first and then goes, so the row shows that its
        // leftover watcher element does not count as alive.
        if (!otherAlive)
            other->goAway();
        frmMain& w = loaded ? f->window.load() : f->window.create();
        w.setVisible(visible);
        // The flag is global, so it is set for the disconnection alone. It is put back before the
        // comparisons because a failing QCOMPARE returns from the function at once.
        const bool wasLoaded = MainWindowLoaded;
        MainWindowLoaded = loaded;
        auto connection = connected(ide);
        connection->IDTExtensibility_OnDisconnection(DisconnectMode::HostShutdown, {});
        MainWindowLoaded = wasLoaded;
        QCOMPARE(f->ends, ends ? QList<int>({0}) : QList<int>());
        // The disconnection decides by the window's visibility but must not change it.
        QCOMPARE(w.isVisible(), visible);
    }
};
QUILLORY_TEST(ConnectTest);
#include "ConnectTest.moc"
