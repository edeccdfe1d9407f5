#include "common/TestMain.h"

#include <QApplication>

// Window tests run against the real windows on the offscreen platform.
int main(int argc, char* argv[])
{
    if (testing_support::listClassesIfAsked(argc, argv))
        return 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settingsDir;
    testing_support::prepareTestProcess(settingsDir);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("quillory-tests"));
    return testing_support::runRegisteredTests(argc, argv);
}
