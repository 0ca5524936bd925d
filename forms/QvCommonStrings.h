/* The texts of the system menu with the numbers they have in the string
   table of every program that uses the suite (QvCommonConst.rc), so that a
   program can translate its menu by replacing the table. Plain definitions:
   the resource compiler reads this file as well. */
#ifndef QV_COMMON_STRINGS_H
#define QV_COMMON_STRINGS_H

#define QV_SMAXIMIZE_ID 65350
#define QV_SMAXIMIZE_TEXT "Ma&ximize"
#define QV_SMINIMIZE_ID 65351
#define QV_SMINIMIZE_TEXT "Mi&nimize"
#define QV_SCLOSE_ID 65352
#define QV_SCLOSE_TEXT "&Close"
#define QV_SROLLUP_ID 65353
#define QV_SROLLUP_TEXT "Ro&llup"
#define QV_SRESTORE_ID 65354
#define QV_SRESTORE_TEXT "&Restore"
#define QV_SMINIMIZETOTRAY_ID 65355
#define QV_SMINIMIZETOTRAY_TEXT "Minimize to &Tray"

#endif
