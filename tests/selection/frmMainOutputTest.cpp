// The output buttons of the toolbar: the selection's text onto the clipboard, into a
// file, or into the active code module, driven through the real window.
#include "addin/ActiveCodeModule.h"
#include "common/TestRegistry.h"
#include "common/WindowFixture.h"
#include "platform/Clipboard.h"
#include "selection/SelectionWindow.h"
#include "store/FileText.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace selection_window;

namespace {

const QString ExportFilter = QStringLiteral(
    "Zdrojové súbory pre Visual Basic|*.frm;*.ctl;*.dob;*.pag;*.bas;*.cls|Textové súbory|*.txt");

// A module of a development environment, as one would plug it in.
class RecordingModule : public CodeModule {
public:
    // The component supplies just the name that the insert question shows, here Module1. Asked for
    // its code module it answers with an error, so a caller has to keep the module it started
    // from.
    class Component : public VBComponent {
    public:
        IdeResult<QString> Name() override { return QStringLiteral("Module1"); }
        IdeResult<std::shared_ptr<::CodeModule>> CodeModule() override { return IdeErrors::objectNotSet(); }
    };
    IdeResult<std::shared_ptr<VBComponent>> Parent() override
    {
        return std::shared_ptr<VBComponent>(std::make_shared<Component>());
    }
    IdeResult<int> CountOfLines() override { return 10; }
    // Gives the count while declarationLines holds a value and an error once it has been reset,
    // which is how a test makes the module stop answering.
    IdeResult<int> CountOfDeclarationLines() override
    {
        return declarationLines ? IdeResult<int>(*declarationLines)
                                : IdeResult<int>(IdeErrors::objectNotSet());
    }
    // Records the line and the text and reports success; the line counts above stay as they were,
    // so a second insertion would get the same line number.
    IdeStatus InsertLines(int line, const QString& text) override
    {
        insertions << qMakePair(line, text);
        return IdeOk();
    }
    std::optional<int> declarationLines = 3;
    QList<QPair<int, QString>> insertions;
};

} // namespace

class frmMainOutputTest : public SampleWindowTest {
    Q_OBJECT

private Q_SLOTS:
    void copyPutsTheGeneratedTextOnTheClipboard()
    {
        frmMain& w = openSample();
        addSample(w);
        // A known old text on the clipboard makes sure that the comparison sees what the button
        // wrote.
        Clipboard::SetText(QStringLiteral("old"));
        clickButton(w, u"copy");
        QCOMPARE(Clipboard::GetText(), sampleText(QStringLiteral("Private")));
        // Index 1 of the scope box is Public. The selection is untouched, so the second copy
        // differs from the first by scope alone.
        w.cmbRange->setCurrentIndex(1);
        clickButton(w, u"copy");
        QCOMPARE(Clipboard::GetText(), sampleText(QStringLiteral("Public")));
    }

    void exportWritesTheFile_data()
    {
        // The column names and types must match the QFETCH calls in the test of the same name,
        // which runs once for each row.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("oldContent"); // empty: no such file yet
        QTest::addColumn<QByteArray>("expectedBefore");
        QTest::addColumn<QByteArray>("expectedAfter"); // around the generated text
        QTest::addColumn<bool>("readMessage");

        // The generated text goes between the Attribute line and the rest: Attribute, generated
        // lines, an empty line, then Option Explicit.
        QTest::newRow("module") << "Module1.bas"
                                << QByteArray("Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n")
                                << QByteArray("Attribute VB_Name = \"Module1\"\r\n")
                                << QByteArray("\r\nOption Explicit\r\n") << false;
        // The extension counts in either case. With nothing after the Attribute line, the
        // separating line break is still written at the end.
        QTest::newRow("module in upper case")
            << "MOD.BAS" << QByteArray("Attribute VB_Name = \"MOD\"\r\n")
            << QByteArray("Attribute VB_Name = \"MOD\"\r\n") << QByteArray("\r\n") << false;
        // There is no Attribute line here, so the generated text comes first and the whole old
        // content follows it, still without a final line break.
        QTest::newRow("one line without a break")
            << "Old.bas" << QByteArray("Option Explicit") << QByteArray() << QByteArray("\r\nOption Explicit")
            << false;
        // A module that does not exist yet is created without a message.
        QTest::newRow("new module") << "New.bas" << QByteArray() << QByteArray() << QByteArray("\r\n")
                                    << false;
        // A text file is replaced, not merged: even a line that would stay at the top of a module
        // is gone.
        QTest::newRow("text file") << "out.txt" << QByteArray("Attribute VB_Name = \"x\"\r\nold\r\n")
                                   << QByteArray() << QByteArray() << false;
        QTest::newRow("text file in upper case")
            << "OUT.TXT" << QByteArray("old") << QByteArray() << QByteArray() << false;
    }

    void exportWritesTheFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, oldContent);
        QFETCH(QByteArray, expectedBefore);
        QFETCH(QByteArray, expectedAfter);
        QFETCH(bool, readMessage);
        frmMain& w = openSample();
        addSample(w);
        const QString path = f->scratch.file(fileName);
        // The row with empty old content must start with no file at all, not with an empty one.
        if (!oldContent.isEmpty())
            f->scratch.write(fileName, oldContent);
        f->dialogs.expectSaveFile(path, ExportFilter);
        if (readMessage)
            f->dialogs.expectMessage(ReadErrorMessage, Msg::OKOnly | Msg::Critical);
        clickButton(w, u"export");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 expectedBefore + sampleText(QStringLiteral("Private")).toLatin1() + expectedAfter);
    }

    // Into an existing class: what it declares is left out and named after the export,
    // and the rest is Private whatever the scope box says.
    void exportIntoAClassLeavesOutWhatItDeclares()
    {
        frmMain& w = openSample();
        addSample(w);
        w.cmbRange->setCurrentIndex(w.cmbRange->findText(QStringLiteral("Public")));
        const QByteArray head = "VERSION 1.0 CLASS\r\nBEGIN\r\nEND\r\nAttribute VB_Name = \"C\"\r\n";
        // Both names are in the sample selection, but in another case: Box stands against BOX and
        // alpha against ALPHA. Both still have to count as declared.
        const QByteArray declared = "Private Type Box\r\n  x As Long\r\nEnd Type\r\nConst alpha = 2\r\n";
        const QString path = f->scratch.write(QStringLiteral("C.cls"), head + declared);
        f->dialogs.expectSaveFile(path, ExportFilter);
        f->dialogs.expectMessage(QStringLiteral("Už deklarované, nevloží sa: ALPHA, BOX"),
                                 Msg::OKOnly | Msg::Exclamation);
        clickButton(w, u"export");
        // Of the four sample items BETA and GetThing remain. They go in after the Attribute line,
        // followed by one empty line and the class's own declarations unchanged. GetThing may
        // still name BOX, as the class declares that type itself.
        QCOMPARE(f->scratch.read(path),
                 head +
                     "Private Const BETA As Long = &H10\r\n"
                     "Private Declare Function GetThing Lib \"kernel32\" (lpBox As BOX) As Long\r\n\r\n" +
                     declared);
    }

    void aCancelledExportWritesNothing()
    {
        frmMain& w = openSample();
        addSample(w);
        // An empty optional in place of a path stands for a cancelled dialog.
        f->dialogs.expectSaveFile(std::nullopt, ExportFilter);
        clickButton(w, u"export");
        QCOMPARE(QDir(f->scratch.path())
                     .entryList({QStringLiteral("*.bas"), QStringLiteral("*.txt")}, QDir::Files),
                 QStringList());
    }

    void insertAsksAndInsertsAfterTheDeclarations()
    {
        frmMain& w = openSample();
        addSample(w);
        QVERIFY(!enabled(w, u"insert"));
        // Without a module the command does nothing, even when called.
        w.Toolbar1_ButtonClick(QStringLiteral("insert"));

        // The test keeps its own reference to the module, so the recorded insertions can still be
        // read after the window has dropped it.
        auto module = std::make_shared<RecordingModule>();
        SetActiveCodeModule(module);
        QVERIFY(enabled(w, u"insert"));
        const QString question = QStringLiteral("Vložiť do 'Module1' ?");
        // Answering No must leave the module untouched, and the button must still work for the
        // second try.
        f->dialogs.expectMessage(question, Msg::YesNo | Msg::Question, Msg::AnswerNo);
        clickButton(w, u"insert");
        QVERIFY(module->insertions.isEmpty());
        f->dialogs.expectMessage(question, Msg::YesNo | Msg::Question, Msg::AnswerYes);
        clickButton(w, u"insert");
        QCOMPARE(module->insertions.size(), 1);
        QCOMPARE(module->insertions.first().first, 4);
        QCOMPARE(module->insertions.first().second, sampleText(QStringLiteral("Private")));

        // A module that stopped answering is dropped.
        module->declarationLines.reset();
        f->dialogs.expectMessage(question, Msg::YesNo | Msg::Question, Msg::AnswerYes);
        clickButton(w, u"insert");
        // Parent still answers, so the question appears as before; the failure comes with the
        // count of declaration lines, after the Yes. From then on no module is active and the
        // button is off.
        QCOMPARE(GetActiveCodeModule(), nullptr);
        QVERIFY(!enabled(w, u"insert"));

        // An empty selection keeps "insert" off even with a module.
        CurrentSelection().RemoveAll();
        SetActiveCodeModule(module);
        QVERIFY(!enabled(w, u"insert"));
    }
};

QUILLORY_TEST(frmMainOutputTest);
#include "frmMainOutputTest.moc"
