/*
 * Creates the QCoreApplication that arguments() needs, then returns runMain's status.
 */
#include "app/cli/CliMain.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    return cli::runMain(QCoreApplication::arguments());
}
