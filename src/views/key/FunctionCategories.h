#pragma once

#include <QString>
#include <QVector>

// The fixed function lists of the catalogue tabs 1 to 5 (MEDIA, LAYERS,
// SPECIAL, LIGHTING, MACRO). Tab 0 (BASIC) is the keyboard-shaped picker
// and has no list here.
namespace ardel::keytab {

enum FunctionCategory {
    kCategoryBasic = 0,
    kCategoryMedia = 1,
    kCategoryLayers = 2,
    kCategorySpecial = 3,
    kCategoryLighting = 4,
    kCategoryMacro = 5,
};

struct FunctionCell
{
    int code;       // the function's key code
    QString label;  // shown in the list only; an assignment stores the code's caption
};

// The cells of catalogue tab `index` in list order. The LIGHTING list
// depends on the model type (the screen models get the LCD functions, the
// Ardel65V2 also the screen-UI ones). Tab 0 and indexes above 5 give none.
QVector<FunctionCell> functionCategoryCells(int index, int modelType);

} // namespace ardel::keytab
