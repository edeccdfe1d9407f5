#pragma once
// What the add-in's window tests share: a main window over a scratch directory with
// scripted dialogs, the program's end recorded instead of taken, and scripted
// environments that go away when the test ends (their watcher elements stay, as they
// do in the program, and must not count as alive for the next test).
#include "ScriptedIde.h"
#include "addin/ActiveCodeModule.h"
#include "common/WindowFixture.h"
#include "mainwindow/ProgramEnd.h"
#include "platform/Clipboard.h"

#include <QList>

struct IdeFixture {
    IdeFixture()
    {
        // Over the window's own record: an end from the add-in or from closing the window.
        SetProgramEndHandler([this](int code) {
            ends << code;
            window.exitCode = code;
        });
        SetActiveCodeModule(nullptr);
    }
    ~IdeFixture()
    {
        for (const auto& ide : ides)
            ide->goAway();
        SetActiveCodeModule(nullptr);
        SetProgramEndHandler({});
    }

    std::shared_ptr<ScriptedIde> newIde()
    {
        auto ide = std::make_shared<ScriptedIde>();
        ides << ide;
        return ide;
    }

    WindowFixture window;
    QList<int> ends; // exit codes of the program's ends, in order
    QList<std::shared_ptr<ScriptedIde>> ides;
};
