#pragma once
// The part of every test main that the core and window executables share.
#include "common/TestRegistry.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace testing_support {

// A fixed locale, so that number texts are the same on every machine, and a settings hive
// of the run's own, so that no test touches the user's settings unless it names one.
inline void prepareTestProcess(QTemporaryDir& settingsDir)
{
    QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
    qputenv("QUILLORY_HIVE", settingsDir.filePath(QStringLiteral("hive.reg")).toLocal8Bit());
}

inline int runRegisteredTests(int argc, char* argv[])
{
    int failures = 0;
    for (const auto& factory : registeredTests()) {
        std::unique_ptr<QObject> test = factory();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}

} // namespace testing_support
