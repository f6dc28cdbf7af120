#pragma once

#include <QString>
#include <QtGlobal>

// Records of the profile store. Each record is one row of its table and each
// field carries the name of its column. A default record has every number 0
// and every text empty (empty, not null, so a default text is stored as an
// empty text and never as NULL). The numbers that name kinds in them are
// those of StoreVocabulary.h.
//
// Row ids are SQLite's 64-bit row ids: a file may hold ids past 2^31 (rows
// written by another program, or a raised id counter), and a truncated id
// would name another row or none.

// One key assignment: a row of t_key_data.
struct KeyboardKey
{
    qint64 key_id = 0;       // row id; filled by the readers, ignored by the writers
    int profile = 0;         // profile id (kStoreProfile)
    int keyvalue = 0;        // key code of the key position (never 0 when stored)
    int fnlayer = 0;         // layer 0..3
    int layoutkeyvalue = 0;  // copy of the function code set by the layout-file import
    QString layoutkeydesc = QStringLiteral("");
    int macrotype = 0;       // MacroType::Function: macrovalue holds a function code
    int macrovalue = 0;      // the assigned function's key code; 0 clears the key
    int macro2value = 0;
    int macro3value = 0;
    QString macrodesc = QStringLiteral("");  // display text of the function
};

// One lighting mode: a row of t_light_data.
struct LightInfo
{
    qint64 light_id = 0;
    int profile = 0;
    QString name = QStringLiteral("");
    int mode = 0;            // effect number; with profile it names the row
    int brightness = 0;
    int speed = 0;
    int direction = 0;
    int colorful = 0;
    int colorindex = 0;
    quint32 color_value = 0; // ARGB, alpha in the top byte
    int config_func = 0;     // bit 0 brightness, bit 1 speed, bit 4 colour
    int reserved = 0;        // UI text number of the mode's name
    int status = 0;          // 1 on the selected mode of the profile
};

// One macro slot: a row of t_macro_data.
struct MacroInfo
{
    qint64 macro_id = 0;
    QString name = QStringLiteral("");
    int play_times = 0;
    int delay_type = 0;      // MacroDelay: 1 recorded delays, 2 no delays, 3 fixed delay
    int delay_time = 0;      // fixed delay in ms (delay_type MacroDelay::Fixed)
};

// One macro event: a row of t_macrorecord.
struct RecordInfo
{
    qint64 record_id = 0;
    qint64 macro_id = 0;
    int type = 0;            // MacroEvent: 1 delay, 2 key down, 3 key up, 4 mouse down, 5 mouse up
    int record_index = 0;    // position within the macro, from 0
    int value = 0;           // delay in ms, key code, or mouse button (1 left, 2 middle, 3 right)
    QString desc = QStringLiteral("");
};

// One imported animation: a row of t_ledlayer_data.
struct LEDData
{
    qint64 led_id = 0;       // row id; also names the stored copy of the file
    int profile = 0;
    int type = 0;            // always 0
    QString name = QStringLiteral("");       // file name of the imported GIF
    int frame_size = 0;      // always 0
    QString file_dir = QStringLiteral("");   // always empty
    QString first_file = QStringLiteral(""); // full path of the stored copy
};
