/*
 * Reads and writes the program's settings in the registry under the current user, with one table
 * supplying the value name, type and default. Readers look up the row, pass its default along with
 * the request and convert the resulting QVariant; writers take only the name from the row and fix
 * the type themselves. Nothing is cached here, so each call goes to the registry functions.
 */
#include "settings/Settings.h"

#include "settings/Registry.h"

#include <array>

namespace {

// Rows must stand in the order of the Setting enum, because settingInfo indexes by the enum's
// number: Setting::Left is 4 and so gets the fifth row.
const std::array<SettingInfo, 18>& table()
{
    static const std::array<SettingInfo, 18> settings{{
        {Setting::KeywordColor, u"KeywordColor", REG_DWORD, 16711680},
        {Setting::CommentColor, u"CommentColor", REG_DWORD, 32768},
        {Setting::NormalColor, u"NormalColor", REG_DWORD, 0},
        {Setting::SizeSaved, u"SizeSaved", REG_DWORD, 0},
        {Setting::Left, u"Left", REG_DWORD, 100},
        {Setting::Top, u"Top", REG_DWORD, 100},
        {Setting::Width, u"Width", REG_DWORD, 620},
        {Setting::Height, u"Height", REG_DWORD, 500},
        {Setting::WindowState, u"WindowState", REG_DWORD, 1},
        {Setting::RtbHeight, u"RtbHeight", REG_DWORD, 146},
        {Setting::MainWidth, u"MainWidth", REG_DWORD, 300},
        {Setting::AddHeight, u"AddHeight", REG_DWORD, 300},
        {Setting::Range, u"Range", REG_DWORD, 0},
        {Setting::Selector, u"Selector", REG_DWORD, 1},
        {Setting::LastDatabaseIndex, u"LastDatabaseIndex", REG_DWORD, 0},
        {Setting::LastDatabaseName, u"LastDatabaseName", REG_SZ, QString()},
        {Setting::FindCheckBox, u"FindCheckBox", REG_SZ, QStringLiteral("1110111011")},
        // 1 when the Declares are written for 64-bit VBA ("Declare PtrSafe").
        {Setting::PtrSafe, u"PtrSafe", REG_DWORD, 0},
    }};
    return settings;
}

QVariant read(Setting setting)
{
    const SettingInfo& info = settingInfo(setting);
    int type = info.type;
    return ReadRegistryValue(RootKey::CurrentUser, SettingsKey, QString::fromUtf16(info.name), type,
                             info.defaultValue);
}

} // namespace

const SettingInfo& settingInfo(Setting setting)
{
    return table()[std::size_t(setting)];
}

int readNumber(Setting setting)
{
    // toInt gives 0, not the table's default, when the value read does not convert to a number.
    return read(setting).toInt();
}

QString readText(Setting setting)
{
    return read(setting).toString();
}

bool writeNumber(Setting setting, int value)
{
    // The type does not come from the row, so use this only for REG_DWORD settings.
    return WriteRegistryValue(RootKey::CurrentUser, SettingsKey,
                              QString::fromUtf16(settingInfo(setting).name), REG_DWORD, value);
}

bool writeText(Setting setting, const QString& value)
{
    return WriteRegistryValue(RootKey::CurrentUser, SettingsKey,
                              QString::fromUtf16(settingInfo(setting).name), REG_SZ, value);
}
