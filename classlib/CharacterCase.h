// The upper case of one character, as accelerators compare it: an "&Ž"
// entry answers Alt+ž. A running program lets the platform fold each
// character (SetCharacterUpperCaseProc); without one, a small built-in rule
// covers ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic, so that
// portable code and its tests see the same answers for those scripts.
#pragma once

using TCharacterUpperCaseProc = char32_t (*)(char32_t C);
void SetCharacterUpperCaseProc(TCharacterUpperCaseProc Proc);  // null: the built-in rule again

char32_t CharacterUpperCase(char32_t C);
// The built-in rule, whatever the proc.
char32_t BuiltInCharacterUpperCase(char32_t C);
