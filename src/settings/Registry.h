#pragma once
// The registry procedures. This platform has no registry: the current user's keys live
// in a hive file in the registry editor's export format (see RegistryHive.h).
#include <QString>
#include <QVariant>

enum class RootKey { CurrentUser };

inline constexpr int REG_SZ = 1;
inline constexpr int REG_BINARY = 3;
inline constexpr int REG_DWORD = 4;

inline const QString SettingsKey = QStringLiteral("Software\\Kestrelon\\Quillory 3.0");

bool CreateRegistryKey(RootKey root, const QString& path);

// Type 4 stores a signed 32-bit number; any other type stores text (ANSI, zero-terminated).
bool WriteRegistryValue(RootKey root, const QString& path, const QString& name, int type,
                        const QVariant& value);

// `type` in: the expected type; out: the stored type (unchanged when nothing was read).
// The stored value, or `fallback` when the key or value is missing or unreadable.
QVariant ReadRegistryValue(RootKey root, const QString& path, const QString& name, int& type,
                           const QVariant& fallback);

// The hive file in use: $QUILLORY_HIVE, else $XDG_CONFIG_HOME (or ~/.config)
// /Kestrelon/Quillory 3.0.reg.
QString RegistryHivePath();
