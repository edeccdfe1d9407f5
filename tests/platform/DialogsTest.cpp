// The Qt dialogs themselves, answered by keys sent to them once they are open.
#include "platform/Dialogs.h"
#include "common/TestRegistry.h"
#include "platform/Colour.h"
#include "platform/InterfaceLanguage.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
// Runs `act` on the modal dialog as soon as it is shown.
void whenDialogOpens(std::function<void(QWidget*)> act)
{
    // A dialog call blocks in its own event loop, so the answer has to be arranged before the
    // call. The timer ticks inside that loop and checks every 10 ms until a visible modal widget
    // exists. It has no parent and frees itself once it has fired. Until then it stays armed, so
    // each call needs a dialog to follow it.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        // The timer stops before act runs, because act may open a further dialog whose event loop
        // would let it tick again. It is removed with deleteLater since this code runs inside its
        // own signal.
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

QStringList buttonTexts(QMessageBox* box)
{
    // Sorting makes the comparison independent of the button order that the platform's style
    // chooses. The order is by character code, so "Áno" comes after "Zrušiť" and the expected
    // lists below are written that way.
    QStringList texts;
    for (QAbstractButton* button : box->buttons())
        texts << button->text();
    texts.sort();
    return texts;
}
} // namespace

class DialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void messageBox_data()
    {
        // The style is one number, the sum of a button set, an icon and a default button. Each row
        // gives what the box must show and the answers for Escape and for Enter.
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("defaultButton");
        QTest::addColumn<int>("escapeAnswer");
        QTest::addColumn<int>("enterAnswer");
        QTest::addColumn<int>("icon");
        const QString ok = QStringLiteral("OK"), cancel = QStringLiteral("Zrušiť");
        const QString yes = QStringLiteral("Áno"), no = QStringLiteral("Nie");
        QTest::newRow("OK, critical") << Msg::OKOnly + Msg::Critical << QStringList{ok} << ok << Msg::AnswerOK
                                      << Msg::AnswerOK << int(QMessageBox::Critical);
        QTest::newRow("OK/Cancel, information")
            << Msg::OKCancel + Msg::Information << QStringList{ok, cancel} << ok << Msg::AnswerCancel
            << Msg::AnswerOK << int(QMessageBox::Information);
        QTest::newRow("Yes/No/Cancel, exclamation")
            << Msg::YesNoCancel + Msg::Exclamation << QStringList{no, cancel, yes} << yes << Msg::AnswerCancel
            << Msg::AnswerYes << int(QMessageBox::Warning);
        // Cancel is the third button of this set, so making the third one the default lets Enter
        // give the same answer as Escape.
        QTest::newRow("Yes/No/Cancel, third default")
            << Msg::YesNoCancel + Msg::Question + Msg::DefaultButton3 << QStringList{no, cancel, yes}
            << cancel << Msg::AnswerCancel << Msg::AnswerCancel << int(QMessageBox::Question);
        // There is no Cancel here, so Escape has to answer No. Enter does too, because the second
        // button is the default.
        QTest::newRow("Yes/No, second default")
            << Msg::YesNo + Msg::Exclamation + Msg::DefaultButton2 << QStringList{no, yes} << no
            << Msg::AnswerNo << Msg::AnswerNo << int(QMessageBox::Warning);
        QTest::newRow("Yes/No, question") << Msg::YesNo + Msg::Question << QStringList{no, yes} << yes
                                          << Msg::AnswerNo << Msg::AnswerYes << int(QMessageBox::Question);
        // Closing the failure question passes the step over rather than ending the program.
        QTest::newRow("Abort/Retry/Ignore, critical")
            << Msg::AbortRetryIgnore + Msg::Critical
            << QStringList{QStringLiteral("Ignorovať"), QStringLiteral("Opakovať"),
                           QStringLiteral("Prerušiť")}
            << QStringLiteral("Prerušiť") << Msg::AnswerIgnore << Msg::AnswerAbort
            << int(QMessageBox::Critical);
        // With one button there is no third to choose, so OK must remain the default. No icon was
        // added to the style, hence NoIcon.
        QTest::newRow("OK, third default that does not exist")
            << Msg::OKOnly + Msg::DefaultButton3 << QStringList{ok} << ok << Msg::AnswerOK << Msg::AnswerOK
            << int(QMessageBox::NoIcon);
    }
    void messageBox()
    {
        QFETCH(int, style);
        QFETCH(QStringList, buttons);
        QFETCH(QString, defaultButton);
        QFETCH(int, escapeAnswer);
        QFETCH(int, enterAnswer);
        QFETCH(int, icon);
        // Each row opens the box twice, since one key closes it: once for the Escape answer and
        // once for Enter.
        for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
            QString title, text, shownDefault;
            QStringList shownButtons;
            // No icon has the value -1, so the comparison fails if the box was never inspected.
            int shownIcon = -1;
            whenDialogOpens([&](QWidget* dialog) {
                auto* box = qobject_cast<QMessageBox*>(dialog);
                // A dialog of another kind is closed so that the blocking call can return. The
                // untouched variables then fail the comparisons below.
                if (!box) {
                    dialog->close();
                    return;
                }
                title = box->windowTitle();
                text = box->text();
                shownButtons = buttonTexts(box);
                shownDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
                shownIcon = int(box->icon());
                // The key goes last, because it ends the box and everything must have been read by
                // then.
                QTest::keyClick(box, Qt::Key(key));
            });
            // This returns only after the box has closed, so the lambda's references to the locals
            // stay valid while it runs.
            const int answer = dialogs().messageBox(QStringLiteral("Uložiť zmeny?"), style);
            QCOMPARE(text, QStringLiteral("Uložiť zmeny?"));
            // No title was passed, so the application's own must be shown.
            QCOMPARE(title, ApplicationTitle);
            QCOMPARE(shownButtons, buttons);
            QCOMPARE(shownDefault, defaultButton);
            QCOMPARE(shownIcon, icon);
            QCOMPARE(answer, key == Qt::Key_Escape ? escapeAnswer : enterAnswer);
        }
    }

    // A title given as the third argument replaces the default one. The text format must be plain,
    // so that a name containing "<b>" appears literally instead of turning bold.
    void messageBoxKeepsItsOwnTitleAndShowsPlainText()
    {
        QString title;
        int format = -1;
        whenDialogOpens([&](QWidget* dialog) {
            title = dialog->windowTitle();
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                format = int(box->textFormat());
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        dialogs().messageBox(QStringLiteral("Vložiť do '<b>Form1</b>' ?"), Msg::OKOnly,
                             QStringLiteral("Vlastný"));
        QCOMPARE(title, QStringLiteral("Vlastný"));
        QCOMPARE(format, int(Qt::PlainText));
    }

    // Each carriage return and line feed pair must become one line feed: the two pairs in this
    // message end as two "\n" characters, which keeps the empty line between its parts.
    void messageBoxBreaksLinesAtCarriageReturnAndLineFeed()
    {
        QString text;
        whenDialogOpens([&](QWidget* dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                text = box->text();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        dialogs().messageBox(QStringLiteral("Run-time error '5'.\r\n\r\nInvalid"), Msg::OKOnly);
        QCOMPARE(text, QStringLiteral("Run-time error '5'.\n\nInvalid"));
    }

    // Three dialogs in turn tell the possible results apart: typed text, a cancelled dialog and an
    // accepted empty text.
    void inputBox()
    {
        QString title, label, shownDefault;
        QStringList buttons;
        whenDialogOpens([&](QWidget* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            if (!input) {
                dialog->close();
                return;
            }
            title = input->windowTitle();
            label = input->labelText();
            shownDefault = input->textValue();
            for (QPushButton* button : input->findChildren<QPushButton*>())
                buttons << button->text();
            buttons.sort();
            QLineEdit* edit = input->findChild<QLineEdit*>();
            // The default text is selected first so that typing replaces "Stará" instead of adding
            // to it.
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("Nova 2"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        // The empty second argument is the title, and the dialog is expected to fall back to the
        // application's title.
        const std::optional<QString> answer =
            dialogs().inputBox(QStringLiteral("Zadajte nový názov databázy."), {}, QStringLiteral("Stará"));
        QCOMPARE(answer, std::optional<QString>(QStringLiteral("Nova 2")));
        QCOMPARE(title, ApplicationTitle);
        QCOMPARE(label, QStringLiteral("Zadajte nový názov databázy."));
        QCOMPARE(shownDefault, QStringLiteral("Stará"));
        QCOMPARE(buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Zrušiť")}));

        // Cancelling gives no value at all, which callers can tell from an empty answer.
        whenDialogOpens([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        QCOMPARE(dialogs().inputBox(QStringLiteral("Zadajte názov databázy")), std::nullopt);

        // Enter on the untouched empty field is an answer: an optional that holds an empty string,
        // not nullopt.
        whenDialogOpens([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
        QCOMPARE(dialogs().inputBox(QStringLiteral("Zadajte názov databázy")),
                 std::optional<QString>(QString()));
    }

    // The filter is a list of descriptions and patterns split by "|", and the dialog must show
    // each pair as one Qt name filter. Rejecting the dialog must give nullopt.
    void openDialogShowsFilterAndFolder()
    {
        QTemporaryDir folder;
        QStringList filters;
        QString directory;
        whenDialogOpens([&](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            if (!files) {
                dialog->close();
                return;
            }
            filters = files->nameFilters();
            directory = files->directory().absolutePath();
            files->reject();
        });
        FileDialogRequest request;
        request.filter = QStringLiteral("Visual Basic Code Module|*.bas|Text files|*.txt");
        request.initialDir = folder.path();
        QCOMPARE(dialogs().openFile(request), std::nullopt);
        QCOMPARE(filters, (QStringList{QStringLiteral("Visual Basic Code Module (*.bas)"),
                                       QStringLiteral("Text files (*.txt)")}));
        // Both sides go through QDir's absolutePath, so they are compared in the same form.
        QCOMPARE(directory, QDir(folder.path()).absolutePath());
    }

    // Two actions take turns, each arming the other before it closes or accepts its own dialog:
    // file dialog, question answered No, file dialog again, question answered Yes.
    void saveDialogAsksBeforeReplacing()
    {
        QTemporaryDir folder;
        const QString existing = folder.filePath(QStringLiteral("win32.api"));
        // The file only has to exist for the replace question to come up, so it is created empty.
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QStringList questions;
        // Accept the proposed name, say No to replacing it, accept again, say Yes.
        std::function<void(QWidget*)> answerFileDialog;
        // Both functions are declared before either is assigned, because each lambda refers to the
        // other by reference.
        std::function<void(QWidget*)> answerQuestion;
        int round = 0;
        answerFileDialog = [&](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            if (!files) {
                dialog->close();
                return;
            }
            // The answer is armed before accept, since the question may open and block inside that
            // call.
            whenDialogOpens(answerQuestion);
            // QFileDialog's own accept is protected. Through the QDialog base it is public, and
            // being virtual it still runs the file dialog's version.
            static_cast<QDialog*>(files)->accept();
        };
        answerQuestion = [&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box) {
                dialog->close();
                return;
            }
            questions << box->text();
            // The first question is refused and the second confirmed. The counter is raised before
            // the test, so round is 1 on the first pass and 2 on the next.
            if (++round == 1) {
                whenDialogOpens(answerFileDialog);
                QTest::keyClick(box, Qt::Key_Return); // the default is No
            } else {
                box->button(QMessageBox::Yes)->click();
            }
        };
        whenDialogOpens(answerFileDialog);
        FileDialogRequest request;
        request.filter = QStringLiteral("Api Database|*.api");
        request.fileName = existing;
        QCOMPARE(dialogs().saveFile(request), std::optional<QString>(existing));
        // One question for each attempt shows that a refusal led back to the file dialog instead
        // of ending the save.
        QCOMPARE(questions.size(), 2);
        QVERIFY(questions.front().contains(QStringLiteral("win32.api")));
    }

    // With no active window to serve as parent, the message box must still find the main window
    // and open centred over it.
    void messageBoxStandsOnTheMainWindowWhenNoneIsActive()
    {
        QMainWindow window;
        window.setGeometry(300, 200, 640, 480);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Clearing the active window sets up the case, because showing the window may have made it
        // active.
        QApplication::setActiveWindow(nullptr);
        QWidget* parent = nullptr;
        QPoint centre;
        // Parent and position are read while the box is still open, as it may be gone once the
        // call returns.
        whenDialogOpens([&](QWidget* dialog) {
            parent = dialog->parentWidget();
            centre = dialog->frameGeometry().center();
            dialog->close();
        });
        dialogs().messageBox(QStringLiteral("Chyba pri čítaní zo súboru."), Msg::OKOnly + Msg::Critical);
        QCOMPARE(parent, &window);
        // Up to 4 pixels of difference, horizontal and vertical added together, are allowed for
        // rounding and window frames.
        QVERIFY2((centre - window.frameGeometry().center()).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("centre %1,%2").arg(centre.x()).arg(centre.y())));
    }

    void fileDialogSpeaksSlovak()
    {
        InstallInterfaceLanguage();
        QStringList buttons;
        whenDialogOpens([&](QWidget* dialog) {
            // Hidden buttons are left out, so only texts that a user can see are checked.
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->isVisible())
                    buttons << button->text();
            static_cast<QDialog*>(dialog)->reject();
        });
        FileDialogRequest request;
        request.filter = QStringLiteral("Api Database|*.api");
        QCOMPARE(dialogs().saveFile(request), std::nullopt);
        QVERIFY2(buttons.contains(QStringLiteral("Zrušiť")), qPrintable(buttons.join(u'|')));
        // The English label is looked for with and without the "&" that marks its shortcut letter.
        QVERIFY2(!buttons.contains(QStringLiteral("Cancel")) && !buttons.contains(QStringLiteral("&Cancel")),
                 qPrintable(buttons.join(u'|')));
    }

    void saveDialogAppendsTheDefaultExtension()
    {
        QTemporaryDir folder;
        whenDialogOpens([&](QWidget* dialog) {
            // This is the object name of the name field in Qt's own file dialog, so the lookup
            // works only while that dialog is used and not a native one.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(QStringLiteral("moja"));
            static_cast<QDialog*>(dialog)->accept();
        });
        FileDialogRequest request;
        request.filter = QStringLiteral("Api Database|*.api");
        request.initialDir = folder.path();
        request.defaultSuffix = QStringLiteral("api");
        // The typed name "moja" has no extension, so the suffix "api" is added and the result is
        // "moja.api" in the initial folder.
        QCOMPARE(dialogs().saveFile(request),
                 std::optional<QString>(folder.filePath(QStringLiteral("moja.api"))));
    }

    // The file exists, which would normally bring up the replace question. Its suffix is listed in
    // addedToSuffixes, so saving must go through without one. The upper-case "BAS" also has to
    // match the listed "bas".
    void savingIntoAModuleAsksNothing()
    {
        QTemporaryDir folder;
        const QString module = folder.filePath(QStringLiteral("Module1.BAS"));
        QFile file(module);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        int questions = 0;
        // Any question after the file dialog is counted and refused, so the test ends either way.
        QTimer questionCloser;
        questionCloser.setInterval(10);
        // Unlike whenDialogOpens this timer keeps ticking, so it can handle several questions in a
        // row.
        QObject::connect(&questionCloser, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                ++questions;
                box->reject();
            } else if (questions > 0 && qobject_cast<QFileDialog*>(modal)) {
                static_cast<QDialog*>(modal)->reject(); // the dialog again after the refusal
            }
        });
        whenDialogOpens([&](QWidget* dialog) {
            // The timer starts before accept, because a question opened inside accept would block
            // there.
            questionCloser.start();
            static_cast<QDialog*>(dialog)->accept();
        });
        FileDialogRequest request;
        request.filter = QStringLiteral("Zdrojové súbory pre Visual Basic|*.bas");
        request.fileName = module;
        request.addedToSuffixes = {QStringLiteral("bas")};
        // The path comes back as given, with its upper-case extension and nothing appended.
        QCOMPARE(dialogs().saveFile(request), std::optional<QString>(module));
        QCOMPARE(questions, 0);
    }

    void colourDialogStartsWithTheColourAndReturnsTheChoice()
    {
        QColor shown;
        whenDialogOpens([&](QWidget* dialog) {
            auto* colours = qobject_cast<QColorDialog*>(dialog);
            if (!colours) {
                dialog->close();
                return;
            }
            shown = colours->currentColor();
            colours->setCurrentColor(QColor(0x12, 0x34, 0x56));
            colours->accept();
        });
        // The number holds red in its lowest byte, so the choice of 12, 34, 56 (hex) returns as
        // 0x563412. The start value 32768 is 0x008000, green 128, which is what the dialog must
        // show first.
        QCOMPARE(dialogs().chooseColour(32768u), std::optional<std::uint32_t>(0x563412u));
        QCOMPARE(shown, QColor(0, 128, 0));

        whenDialogOpens([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        // Cancelling gives nullopt, distinct from 0, which is a valid colour: black.
        QCOMPARE(dialogs().chooseColour(0u), std::nullopt);
    }
};

QUILLORY_TEST(DialogsTest);
#include "DialogsTest.moc"
