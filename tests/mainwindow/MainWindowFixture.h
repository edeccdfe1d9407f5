#pragma once
// A fresh main window over a scratch program directory and an empty settings hive, with
// scripted dialogs and the process exit recorded instead of taken.
#include "common/ScratchDir.h"
#include "common/ScriptedDialogs.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramDirectory.h"
#include "selection/Selection.h"
#include "store/ItemStore.h"

#include <QByteArray>
#include <QStringList>
#include <memory>
#include <optional>

// The bytes of a database file: name 02 names 02 definitions, categories split by 01 and
// items by 00.
inline QByteArray DatabaseBytes(const QByteArray& name, const std::array<QList<QByteArray>, 3>& names,
                                const std::array<QList<QByteArray>, 3>& definitions)
{
    auto section = [](const std::array<QList<QByteArray>, 3>& parts) {
        QByteArray out;
        for (int c = 0; c < 3; ++c) {
            if (c > 0)
                out += '\x01';
            out += parts[size_t(c)].isEmpty() ? QByteArray() : parts[size_t(c)].join('\0');
        }
        return out;
    };
    return name + '\x02' + section(names) + '\x02' + section(definitions);
}

// A constant's definition: type, 14, value.
inline QByteArray ConstDef(const QByteArray& type, const QByteArray& value)
{
    return type + '\x0e' + value;
}

class MainWindowFixture {
public:
    MainWindowFixture() : previousHive(qgetenv("QUILLORY_HIVE"))
    {
        qputenv("QUILLORY_HIVE", scratch.file(QStringLiteral("hive.reg")).toLocal8Bit());
        SetProgramDirectory(scratch.path());
        Store() = ItemStore{};
        CurrentSelection().RemoveAll();
    }
    ~MainWindowFixture()
    {
        window.reset();
        Store() = ItemStore{};
        CurrentSelection().RemoveAll();
        SetProgramDirectory(QString());
        qputenv("QUILLORY_HIVE", previousHive);
    }

    // Creates the window (not loaded yet); closing it records the exit code.
    frmMain& create()
    {
        window = std::make_unique<frmMain>();
        window->ExitProcess = [this](int code) { exitCode = code; };
        return *window;
    }

    frmMain& load(const QString& commandLine = {})
    {
        frmMain& w = create();
        w.CommandLine = commandLine;
        w.Form_Load();
        return w;
    }

    QString writeDatabase(const QString& fileName, const QByteArray& bytes) const
    {
        return scratch.write(fileName, bytes);
    }

    QByteArray previousHive;
    ScratchDir scratch;
    ScriptedDialogs dialogs;
    std::unique_ptr<frmMain> window;
    std::optional<int> exitCode;
};
