#pragma once
// Qt's own texts in the standard dialogs (file and colour dialogs and their buttons) in
// Slovak, with Slovak dates and numbers; run once at start, before any window opens.
void InstallInterfaceLanguage();
