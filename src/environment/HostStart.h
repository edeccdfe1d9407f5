#pragma once
// quillory-ide [--control] [PROJECT.vbp | MODULE.bas ...]: one environment instance with
// its window, connected to the add-in.
int RunIdeHost(int argc, char* argv[]);
