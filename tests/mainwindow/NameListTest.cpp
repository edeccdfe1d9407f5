// The list boxes of names: the model under Qt's model checker, and the list-box semantics
// that the main window's handlers rely on.
#include "common/TestRegistry.h"
#include "mainwindow/NameListBox.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class NameListTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void modelPassesTheChecker()
    {
        NameListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setNames({u"ALPHA"_s, u"BETA"_s});
        model.append(u"GAMMA"_s);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.data(model.index(2, 0)).toString(), u"GAMMA"_s);
        QVERIFY(!model.data(model.index(3, 0)).isValid());
        model.setNames({});
        QCOMPARE(model.rowCount(), 0);
        model.setNames({u"ONE"_s});
        model.clear();
        QCOMPARE(model.rowCount(), 0);
    }

    // The rows are the given list itself: no name is copied.
    void rowsShareTheNames()
    {
        const QStringList names{u"WM_CLOSE"_s, u"WM_PAINT"_s};
        NameListBox list;
        list.setNames(names);
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.names().constData(), names.constData());
        QCOMPARE(list.text(1), u"WM_PAINT"_s);
        QCOMPARE(list.text(2), QString());
        QCOMPARE(list.text(-1), QString());
    }

    void chosenRowAndItsSignals()
    {
        NameListBox list;
        list.setNames({u"A"_s, u"B"_s, u"C"_s});
        QSignalSpy changed(&list, &NameListBox::currentRowChanged);
        QCOMPARE(list.currentRow(), -1);
        QCOMPARE(list.currentText(), QString());
        list.setCurrentRow(2);
        QCOMPARE(list.currentRow(), 2);
        QCOMPARE(list.currentText(), u"C"_s);
        QVERIFY(list.selectionModel()->isRowSelected(2, QModelIndex()));
        list.setCurrentRow(7); // outside the list: nothing chosen
        QCOMPARE(list.currentRow(), -1);
        QVERIFY(!list.selectionModel()->hasSelection());
        list.setCurrentRow(0);
        list.setCurrentRow(-1);
        QCOMPARE(list.currentRow(), -1);
        QCOMPARE(changed.size(), 4);
        QCOMPARE(changed.at(0).at(0).toInt(), 2);
        QCOMPARE(changed.at(1).at(0).toInt(), -1);
        QCOMPARE(changed.at(3).at(0).toInt(), -1);

        // Clearing a list with a chosen entry reports "nothing chosen", then empties it.
        list.setCurrentRow(1);
        changed.clear();
        list.clear();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), -1);
        QCOMPARE(list.count(), 0);
        list.addItem(u"NEW"_s);
        QCOMPARE(list.text(0), u"NEW"_s);
        QCOMPARE(list.currentRow(), -1);
    }
};

QUILLORY_TEST(NameListTest);
#include "NameListTest.moc"
