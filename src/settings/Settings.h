#pragma once
// Every setting of the program: name, type and default, in one table. Nothing else
// spells a setting's name.
#include <QString>
#include <QVariant>

enum class Setting {
    KeywordColor,
    CommentColor,
    NormalColor,
    SizeSaved,
    Left,
    Top,
    Width,
    Height,
    WindowState,
    RtbHeight,
    MainWidth,
    AddHeight,
    Range,
    Selector,
    LastDatabaseIndex,
    LastDatabaseName,
    FindCheckBox,
    PtrSafe,
};

struct SettingInfo {
    Setting setting;
    const char16_t* name;
    int type; // REG_DWORD or REG_SZ
    QVariant defaultValue;
};

const SettingInfo& settingInfo(Setting setting);

// Read under the program's key with the table's default; numbers as int, texts as QString.
int readNumber(Setting setting);
QString readText(Setting setting);
bool writeNumber(Setting setting, int value);
bool writeText(Setting setting, const QString& value);
