#pragma once
// The part of every test main that the core and window executables share. One executable
// holds the classes of a folder; its command line is Qt Test's, spread over those classes.
#include "common/TestRegistry.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QLocale>
#include <QMetaMethod>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace testing_support {

// A fixed locale, so that number texts are the same on every machine, and a settings hive
// and a cache folder of the run's own, so that no test touches the user's settings or the
// lookup indexes of the user's databases unless it names them.
inline void prepareTestProcess(QTemporaryDir& settingsDir)
{
    QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
    qputenv("QUILLORY_HIVE", settingsDir.filePath(QStringLiteral("hive.reg")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", settingsDir.filePath(QStringLiteral("cache")).toLocal8Bit());
}

// What the command line adds to Qt Test's own, printed before Qt's -help.
inline constexpr char runnerUsage[] =
    "This executable holds several test classes; a test function is named in one of these ways:\n"
    " Class                 every test function of the class\n"
    " Class::function[:tag] one function of the class (one row of its data)\n"
    " function[:tag]        the function in every class that has it\n"
    " -classes              lists the classes, one a line\n"
    " -functions            lists every class's test functions as Class::function()\n"
    " -o file[,format]      when more than one class runs, each writes its own file:\n"
    "                       results.xml becomes results-Class.xml (\"-\" stays standard output)\n"
    "The exit status is the number of failed test functions of all classes (at most 127).\n\n";

// The slots that Qt Test runs as test functions.
inline bool isTestFunction(const QMetaMethod& method)
{
    if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private ||
        method.parameterCount() != 0 || method.returnMetaType().id() != QMetaType::Void)
        return false;
    const QByteArray name = method.name();
    return !name.isEmpty() && !name.endsWith("_data") && name != "initTestCase" &&
           name != "cleanupTestCase" && name != "init" && name != "cleanup";
}

inline QList<QByteArray> testFunctions(const QMetaObject& meta)
{
    QList<QByteArray> names;
    for (int i = 0; i < meta.methodCount(); ++i) {
        if (isTestFunction(meta.method(i)))
            names.append(meta.method(i).name());
    }
    return names;
}

inline int classIndex(const QByteArray& name)
{
    const auto& tests = registeredTests();
    for (size_t i = 0; i < tests.size(); ++i) {
        if (name == tests[i].meta->className())
            return int(i);
    }
    return -1;
}

// Qt Test's options that take the next word as their value, so that word is no function name.
inline bool takesValue(const QByteArray& option)
{
    static const char* const withValue[] = {
        "-o",      "-maxwarnings",  "-eventdelay",   "-keydelay",    "-mousedelay", "-seed",    "-iterations",
        "-median", "-minimumvalue", "-minimumtotal", "-perfcounter", "-repeat",     "-platform"};
    return std::any_of(std::begin(withValue), std::end(withValue),
                       [&](const char* o) { return option == o; });
}

// "out/results.xml,junitxml" for class Foo: "out/results-Foo.xml,junitxml".
inline QByteArray outputOfClass(const QByteArray& output, const QByteArray& className)
{
    const qsizetype comma = output.lastIndexOf(',');
    QByteArray file = comma < 0 ? output : output.left(comma);
    const QByteArray format = comma < 0 ? QByteArray() : output.mid(comma);
    if (file == "-")
        return output;
    const qsizetype nameStart = file.lastIndexOf('/') + 1;
    const qsizetype dot = file.lastIndexOf('.');
    const qsizetype insertAt = dot > nameStart ? dot : file.size();
    file.insert(insertAt, "-" + className);
    return file + format;
}

struct Command {
    QList<QByteArray> options; // passed to every class as written
    QList<QByteArray> outputs; // the values of -o
    QList<QByteArray> selectors;
    bool listFunctions = false;
    bool help = false;
};

inline Command parseCommand(int argc, char* argv[])
{
    Command command;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (!arg.startsWith('-')) {
            command.selectors.append(arg);
        } else if (arg == "-functions") {
            command.listFunctions = true;
        } else if (arg == "-help" || arg == "--help" || arg == "-h") {
            command.help = true;
        } else if (arg == "-o" && i + 1 < argc) {
            command.outputs.append(argv[++i]);
        } else {
            command.options.append(arg);
            if (takesValue(arg) && i + 1 < argc)
                command.options.append(argv[++i]);
        }
    }
    return command;
}

// One class to run: all of it, or the named functions (each as Qt Test takes it, with its tag).
struct ClassRun {
    bool whole = false;
    QList<QByteArray> functions;
};

// Turns the selectors into the runs of each class, in registration order; an unknown name is
// reported with the names that come close, and nothing runs.
inline bool chooseRuns(const QList<QByteArray>& selectors, std::vector<ClassRun>& runs)
{
    const auto& tests = registeredTests();
    runs.assign(tests.size(), ClassRun());
    if (selectors.isEmpty()) {
        for (auto& run : runs)
            run.whole = true;
        return true;
    }
    for (const QByteArray& selector : selectors) {
        QByteArray className;
        QByteArray function = selector;
        const qsizetype scope = selector.indexOf("::");
        if (scope >= 0) {
            className = selector.left(scope);
            function = selector.mid(scope + 2);
        } else if (classIndex(selector) >= 0) {
            className = selector;
            function.clear();
        }
        const qsizetype tag = function.indexOf(':');
        const QByteArray name = tag < 0 ? function : function.left(tag);

        if (!className.isEmpty()) {
            const int index = classIndex(className);
            if (index < 0) {
                std::fprintf(stderr, "Unknown test class: '%s'. The classes are:\n", className.constData());
                for (const auto& test : tests)
                    std::fprintf(stderr, "%s\n", test.meta->className());
                return false;
            }
            if (name.isEmpty()) {
                runs[size_t(index)].whole = true;
                continue;
            }
            if (!testFunctions(*tests[size_t(index)].meta).contains(name)) {
                std::fprintf(stderr, "Unknown test function: '%s::%s'.\n", className.constData(),
                             name.constData());
                return false;
            }
            runs[size_t(index)].functions.append(function);
            continue;
        }

        bool found = false;
        for (size_t i = 0; i < tests.size(); ++i) {
            if (testFunctions(*tests[i].meta).contains(name)) {
                runs[i].functions.append(function);
                found = true;
            }
        }
        if (!found) {
            std::fprintf(stderr, "Unknown test function: '%s'. Possible matches:\n", name.constData());
            for (const auto& test : tests) {
                for (const QByteArray& candidate : testFunctions(*test.meta)) {
                    if (candidate.toLower().contains(name.toLower()))
                        std::fprintf(stderr, "%s::%s()\n", test.meta->className(), candidate.constData());
                }
            }
            return false;
        }
    }
    return true;
}

inline int execute(const RegisteredTest& test, const char* program, const QList<QByteArray>& args)
{
    std::vector<QByteArray> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::unique_ptr<QObject> object = test.create();
    return QTest::qExec(object.get(), int(words.size()), argv.data());
}

// -classes, asked before the application object exists so that listing needs no display: the
// build asks it to register one ctest entry per class.
inline bool listClassesIfAsked(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "-classes") {
            for (const auto& test : registeredTests())
                std::printf("%s\n", test.meta->className());
            return true;
        }
    }
    return false;
}

inline int runRegisteredTests(int argc, char* argv[])
{
    const auto& tests = registeredTests();
    const Command command = parseCommand(argc, argv);
    if (command.help) {
        std::fputs(runnerUsage, stdout);
        std::fflush(stdout);
        return tests.empty() ? 0 : execute(tests.front(), argv[0], {"-help"});
    }
    if (command.listFunctions) {
        for (const auto& test : tests) {
            for (const QByteArray& name : testFunctions(*test.meta))
                std::printf("%s::%s()\n", test.meta->className(), name.constData());
        }
        return 0;
    }

    std::vector<ClassRun> runs;
    if (!chooseRuns(command.selectors, runs))
        return 1;
    const auto running = std::count_if(
        runs.begin(), runs.end(), [](const ClassRun& run) { return run.whole || !run.functions.isEmpty(); });
    // Qt Test ends the process once it has listed one class's data tags, so with several
    // classes each lists its own in a process of its own.
    const bool eachInItsProcess = running > 1 && command.options.contains("-datatags");
    int failures = 0;
    for (size_t i = 0; i < tests.size(); ++i) {
        const ClassRun& run = runs[i];
        if (!run.whole && run.functions.isEmpty())
            continue;
        if (eachInItsProcess) {
            QStringList args;
            for (const QByteArray& option : command.options)
                args << QString::fromLocal8Bit(option);
            const QString className = QString::fromLatin1(tests[i].meta->className());
            if (run.whole)
                args << className;
            for (const QByteArray& function : run.functions)
                args << className + QStringLiteral("::") + QString::fromLocal8Bit(function);
            failures += QProcess::execute(QCoreApplication::applicationFilePath(), args) == 0 ? 0 : 1;
            continue;
        }
        QList<QByteArray> args = command.options;
        for (const QByteArray& output : command.outputs)
            args << "-o" << (running > 1 ? outputOfClass(output, tests[i].meta->className()) : output);
        if (!run.whole)
            args << run.functions;
        failures += execute(tests[i], argv[0], args);
    }
    return std::min(failures, 127);
}

} // namespace testing_support
