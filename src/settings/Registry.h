#pragma once
// The registry procedures. This platform has no registry: the current user's keys live
// in a hive file in the registry editor's export format (see RegistryHive.h).
#include "product/Product.h"

#include <QString>
#include <QVariant>

enum class RootKey { CurrentUser };

inline constexpr int REG_SZ = 1;
inline constexpr int REG_BINARY = 3;
inline constexpr int REG_DWORD = 4;

inline const QString SettingsKey = QStringLiteral("Software\\" QUILLORY_VENDOR "\\" QUILLORY_PRODUCT);

bool CreateRegistryKey(RootKey root, const QString& path);

// Type 4 stores a signed 32-bit number; any other type stores text (ANSI, zero-terminated).
bool WriteRegistryValue(RootKey root, const QString& path, const QString& name, int type,
                        const QVariant& value);

// `type` in: the expected type; out: the stored type (unchanged when there is no value).
// The stored value, as a number for type 4 and as a text otherwise, or `fallback` when
// the key or value is missing or cannot stand for the expected kind. A value of another
// type is converted when it means the same: a dword of 4 bytes (or 4 binary bytes) read
// as a number, a text holding a decimal 32-bit number read as a number, a number read as
// its decimal text; anything else gives the fallback.
QVariant ReadRegistryValue(RootKey root, const QString& path, const QString& name, int& type,
                           const QVariant& fallback);

// The hive file in use: $QUILLORY_HIVE, else $XDG_CONFIG_HOME (or ~/.config)
// /QUILLORY_VENDOR/QUILLORY_PRODUCT.reg.
QString RegistryHivePath();
