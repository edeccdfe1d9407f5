#include "common/TestRegistry.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

// Runs every registered test class on the offscreen platform with a fixed locale, so
// that window tests and number texts give the same results on every machine.
int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
    // No test may touch the user's own settings: every run gets a hive of its own
    // unless a test names one itself.
    QTemporaryDir settingsDir;
    qputenv("QUILLORY_HIVE", settingsDir.filePath(QStringLiteral("hive.reg")).toLocal8Bit());
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("quillory-tests"));
    int failures = 0;
    for (const auto& factory : testing_support::registeredTests()) {
        std::unique_ptr<QObject> test = factory();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
