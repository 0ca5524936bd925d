/*
 * Defines the suite's shared texts once; the menu captions come from the same macros the resource
 * compiler reads, so they match the default string table.
 */
#include "forms/QvCommonConst.h"

#include "forms/QvCommonStrings.h"

const char* const SMaximize = QV_SMAXIMIZE_TEXT;
const char* const SMinimize = QV_SMINIMIZE_TEXT;
const char* const SClose = QV_SCLOSE_TEXT;
const char* const SRollup = QV_SROLLUP_TEXT;
const char* const SRestore = QV_SRESTORE_TEXT;
const char* const SMinimizeToTray = QV_SMINIMIZETOTRAY_TEXT;
const char* const SItemAlreadyInserted = "Toolbar item already inserted";
const char* const SItemInsideItself = "Toolbar item cannot be placed inside itself";
