#pragma once
// The typing box's search: the first entry of a category list whose beginning equals the
// typed text, letter case ignored.
#include <QString>
#include <QStringList>

// Index of the entry to choose, or -1 when the scan finds no entry that begins with the
// text (the list's choice then stays) or the text is empty.
//
// A jump in steps of a hundredth of the list finds the block that can hold the text, and
// the entries are then scanned one by one from that block's start. On a list in the
// store's order the first match lies in that block, so the scan is short; a list out of
// order (a database file is never sorted on load) is still scanned to its end.
int TypingSearchIndex(const QStringList& entries, const QString& typed);
