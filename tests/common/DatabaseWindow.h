#pragma once
// Helpers for the tests that drive the main window's database commands: database files
// built byte for byte, and the one main window brought back to a known state.
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMain_listbox.h"
#include "platform/ProgramDirectory.h"
#include "store/ItemStore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <initializer_list>
#include <memory>

namespace database_window {

using Items = QList<QPair<QByteArray, QByteArray>>; // name, definition

// The bytes of a database file: name 02 names 02 definitions, categories split by 01.
inline QByteArray databaseBytes(const QByteArray& name, const Items& constants = {},
                                const Items& declares = {}, const Items& types = {})
{
    QByteArray names;
    QByteArray definitions;
    const Items* categories[] = {&constants, &declares, &types};
    for (int c = 0; c < 3; ++c) {
        if (c > 0) {
            names += '\x01';
            definitions += '\x01';
        }
        for (qsizetype i = 0; i < categories[c]->size(); ++i) {
            if (i > 0) {
                names += '\0';
                definitions += '\0';
            }
            names += categories[c]->at(i).first;
            definitions += categories[c]->at(i).second;
        }
    }
    return name + '\x02' + names + '\x02' + definitions;
}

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

// The main window with an empty store, no database, `programDirectory` as the program's
// directory and its catalogue enumerated, showing the Constants.
inline frmMain& freshWindow(const QString& programDirectory)
{
    static frmMain* window = nullptr; // the last one lives until the process ends
    delete window;
    SetProgramDirectory(programDirectory);
    Store() = ItemStore{};
    window = new frmMain;
    window->show();
    QApplication::processEvents();
    window->EnumDatabases();
    window->cmbSelector->setCurrentIndex(0);
    window->RefreshCategoryLists();
    return *window;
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

} // namespace database_window
