#pragma once
// The main window for a test: a scratch program directory, a settings hive of its own,
// scripted dialogs, and the process exit recorded instead of taken. Also the few ways a
// test drives the window as a user would.
#include "common/DatabaseBytes.h"
#include "common/ScratchDir.h"
#include "common/ScriptedDialogs.h"
#include "mainwindow/NameListBox.h"
#include "mainwindow/ProgramEnd.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramDirectory.h"
#include "selection/Selection.h"
#include "store/ItemStore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <initializer_list>
#include <memory>
#include <optional>

class WindowFixture {
public:
    WindowFixture() : previousHive(qgetenv("QUILLORY_HIVE"))
    {
        qputenv("QUILLORY_HIVE", hiveDir_.filePath(QStringLiteral("hive.reg")).toLocal8Bit());
        SetProgramDirectory(scratch.path());
        Store() = ItemStore{};
        CurrentSelection().RemoveAll();
        SetProgramEndHandler([this](int code) { exitCode = code; });
    }
    ~WindowFixture()
    {
        window.reset();
        SetProgramEndHandler({});
        Store() = ItemStore{};
        CurrentSelection().RemoveAll();
        SetProgramDirectory(QString());
        qputenv("QUILLORY_HIVE", previousHive);
    }
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    // A new window, not loaded yet; closing it records the exit code.
    frmMain& create()
    {
        window.reset();
        window = std::make_unique<frmMain>();
        return *window;
    }

    // A new window through its load, as the program starts it.
    frmMain& load(const QString& commandLine = {})
    {
        frmMain& w = create();
        w.CommandLine = commandLine;
        w.Form_Load();
        return w;
    }

    // A new window shown without its load: the catalogue enumerated, no database open,
    // the Constants chosen.
    frmMain& fresh()
    {
        frmMain& w = create();
        w.show();
        QApplication::processEvents();
        w.EnumDatabases();
        w.cmbSelector->setCurrentIndex(0);
        w.RefreshCategoryLists();
        return w;
    }

    QString writeDatabase(const QString& fileName, const QByteArray& bytes) const
    {
        return scratch.write(fileName, bytes);
    }

    QByteArray previousHive;
    ScratchDir scratch; // the program directory
    ScriptedDialogs dialogs;
    std::unique_ptr<frmMain> window;
    std::optional<int> exitCode; // the program's end, recorded instead of taken

private:
    QTemporaryDir hiveDir_;
};

// A string list from plain ASCII texts.
inline QStringList texts(std::initializer_list<const char*> values)
{
    QStringList list;
    for (const char* value : values)
        list << QString::fromLatin1(value);
    return list;
}

inline QStringList listTexts(const NameListBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->text(i);
    return texts;
}

inline QStringList comboTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The user opens the database selector and clicks entry `index`.
inline void chooseDatabase(frmMain& window, int index)
{
    QComboBox* combo = window.cmbDatabase;
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QRect rect = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QApplication::processEvents();
}

// The user clicks the entry with this text in a list.
inline bool clickListEntry(NameListBox* list, const QString& text)
{
    const int found = int(list->names().indexOf(text));
    if (found < 0)
        return false;
    list->scrollTo(list->model()->index(found, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->entryRect(found).center());
    return list->currentRow() == found;
}

// A double click as the mouse gives it: a click, then the second press and its release.
inline void doubleClickAt(QWidget* viewport, const QPoint& at)
{
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

// Runs `step` as soon as a modal dialog of type T is up.
template <typename T, typename Step> void whenModal(Step step)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto tries = std::make_shared<int>(500); // gives up after five seconds
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step, tries] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog || --*tries <= 0) {
            timer->stop();
            timer->deleteLater();
        }
        if (dialog)
            step(dialog);
    });
    timer->start();
}
