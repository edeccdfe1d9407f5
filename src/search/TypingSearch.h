#pragma once
// The typing box's search: the first entry of a list sorted by lower-cased text whose
// beginning equals the typed text, letter case ignored.
#include <QString>
#include <QStringList>

// Index of the entry to choose, or -1 when no entry begins with the text (the list's
// choice then stays) or the text is empty. The list must be in the store's order.
//
// A jump in steps of a hundredth of the list finds the block that can hold the text;
// the block is then searched by halving instead of entry by entry. On a sorted list
// both give the first matching entry of the block, and nothing past the block can
// begin with the text, so the search ends there instead of running on to the end.
int TypingSearchIndex(const QStringList& entries, const QString& typed);
