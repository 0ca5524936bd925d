// What an item's caption tells an assistive tool: the name it is read out by
// (the caption without the accelerator marks) and the key that chooses it.
// An "&" marks the next character as the accelerator; "&&" stands for one
// "&" that marks nothing. Shared by the accessible objects of the menus and
// tested without the platform.
#pragma once
#include <string>

// The caption as it reads: every single "&" dropped, "&&" made one "&".
std::string AccessibleItemName(const std::string& Caption);
// The character that the first single "&" marks; 0 when none does (also for
// an "&" at the very end).
char AccessKeyOf(const std::string& Caption);
// The keyboard shortcut of an item with this caption as the platform words
// it: "Alt+F" for an entry of a menu bar, "F" inside a popup; empty without
// an accelerator.
std::string AccessibleShortcut(const std::string& Caption, bool OnMenuBar);
