#include "forms/QvCommonConst.h"

const char* const SMaximize = "Ma&ximize";
const char* const SMinimize = "Mi&nimize";
const char* const SClose = "&Close";
const char* const SRollup = "Ro&llup";
const char* const SRestore = "&Restore";
const char* const SMinimizeToTray = "Minimize to &Tray";
const char* const SItemAlreadyInserted = "Toolbar item already inserted";
const char* const SItemInsideItself = "Toolbar item cannot be placed inside itself";
const char* const SItemImageIndexPastEnd = "Image index past the end of the image list";
