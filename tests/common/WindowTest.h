#pragma once
// A window test class: a fixture of its own for each test function, and after each one
// the check that every scripted dialog came up.
#include "common/WindowFixture.h"

#include <QObject>
#include <QTest>
#include <memory>

class WindowTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<WindowFixture> f;

protected Q_SLOTS:
    void init() { f = std::make_unique<WindowFixture>(); }
    void cleanup()
    {
        QVERIFY2(f->dialogs.finished(), qPrintable(f->dialogs.shown().join(u'|')));
        f.reset();
    }
};
