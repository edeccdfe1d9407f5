#include "common/TestMain.h"

#include <QCoreApplication>

// Core tests run without a GUI application: the core links Qt Core alone.
int main(int argc, char* argv[])
{
    if (testing_support::listClassesIfAsked(argc, argv))
        return 0;
    QTemporaryDir settingsDir;
    testing_support::prepareTestProcess(settingsDir);
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("quillory-tests"));
    return testing_support::runRegisteredTests(argc, argv);
}
