// The code module of a 20,000-line class file: reading it into code and hidden lines,
// one edited line (what each keystroke in quillory-ide's code view costs) and an
// insertion after the declarations, each against splitting the same text into lines.
#include "common/BenchReport.h"
#include "project/CodeModuleFile.h"

#include <benchmark/benchmark.h>

namespace {

// Together with the nine lines of the header this gives 9 + 2500 * 8 = 20,009 lines.
constexpr int Procedures = 2500; // eight lines each

const QString& moduleText()
{
    static const QString text = [] {
        QString t = QStringLiteral("VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                                   "Attribute VB_Name = \"CBig\"\r\nAttribute VB_Exposed = False\r\n"
                                   "Option Explicit\r\nPrivate m_count As Long\r\n\r\n");
        // Each round puts an Attribute line inside the property, so hidden lines are spread
        // through the whole module and not only gathered at its top.
        for (int i = 0; i < Procedures; ++i)
            t += QStringLiteral("' value %1\r\nPublic Property Get Value%1() As Long\r\n"
                                "Attribute Value%1.VB_Description = \"value %1\"\r\n"
                                "    Value%1 = m_count + %1\r\nEnd Property\r\n\r\n"
                                "Public Sub Reset%1()\r\nEnd Sub\r\n")
                     .arg(i);
        return t;
    }();
    return text;
}

void BM_SplitLines(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(moduleText().split(QStringLiteral("\r\n")));
}

void BM_ReadModule(benchmark::State& state)
{
    for (auto _ : state) {
        CodeModuleFile file(moduleText());
        benchmark::DoNotOptimize(file.CountOfDeclarationLines());
    }
}

void BM_EditOneLine(benchmark::State& state)
{
    // One module serves all iterations and the edits add up in it. Reading the text is therefore
    // left out of the timing.
    CodeModuleFile file(moduleText());
    QStringList code = file.codeLines();
    const qsizetype middle = code.size() / 2;
    int n = 0;
    for (auto _ : state) {
        // The counter makes the line differ from the one before it ("Value = 1", then "Value =
        // 2"), so each call of setCodeLines brings a real change, in exactly one line.
        code[middle] = QStringLiteral("    Value = %1").arg(++n);
        file.setCodeLines(code);
    }
}

void BM_InsertAfterDeclarations(benchmark::State& state)
{
    const CodeModuleFile original(moduleText());
    const QString text = QStringLiteral("Private Const A = 1\r\nPrivate Const B = 2\r\n");
    for (auto _ : state) {
        // Each iteration inserts into a new copy; otherwise the module would grow by two lines
        // every time. The copying is part of the time.
        CodeModuleFile file = original;
        // With D declaration lines, D + 1 is the line right after them.
        file.InsertLines(file.CountOfDeclarationLines() + 1, text);
        benchmark::DoNotOptimize(file.CountOfLines());
    }
}

BENCHMARK(BM_SplitLines);
BENCHMARK(BM_ReadModule);
BENCHMARK(BM_EditOneLine);
BENCHMARK(BM_InsertAfterDeclarations);

} // namespace

int main(int argc, char** argv)
{
    // No limits are given, so the three ratios are shown without a maximum.
    return bench::Run(
        argc, argv,
        {bench::Ratio("reading a 20,000-line module", "BM_ReadModule", "BM_SplitLines"),
         bench::Ratio("one edited line of it", "BM_EditOneLine", "BM_SplitLines"),
         bench::Ratio("an insertion after its declarations", "BM_InsertAfterDeclarations", "BM_SplitLines")});
}
