#pragma once
// Word-by-word colouring of declaration text into keyword, comment and normal runs.
#include <QList>
#include <QString>
#include <cstdint>

// A colour value with red in the lowest byte, then green, then blue.
using ColourValue = std::uint32_t;

struct ColourRun {
    QString text;
    ColourValue colour;
    bool operator==(const ColourRun&) const = default;
};

struct DisplayColours {
    ColourValue keyword = 16711680; // blue
    ColourValue comment = 32768;    // dark green
    ColourValue normal = 0;         // black
};

// The process-wide display colours (loaded from the settings at start-up).
DisplayColours& CurrentColours();

// True when the lower-cased word is one of the 32 keywords (whole-word, no trimming).
bool IsKeyword(const QString& word);

// The runs that drawing the text inserts, in order; their texts joined give the input
// text exactly. Adjacent runs of one colour are merged. An empty text gives no runs.
QList<ColourRun> ColourText(const QString& text, const DisplayColours& colours);
