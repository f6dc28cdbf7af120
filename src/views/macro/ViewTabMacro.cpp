#include "views/macro/ViewTabMacro.h"

#include <QVector>

#include "store/DeviceDB.h"
#include "widgets/DarkBackground.h"

ViewTabMacro::ViewTabMacro(QWidget* parent)
    : QWidget(parent)
{
    ardel::fillDarkBackground(this);
}

ViewTabMacro::~ViewTabMacro() = default;

void ViewTabMacro::init_ui()
{
}

void ViewTabMacro::execute_task(int task_cmd)
{
    switch (task_cmd) {
    case 200:
        loadMacroList();
        break;
    case 202:
        resetLanguage();
        break;
    default:
        break;
    }
}

void ViewTabMacro::resetLanguage()
{
}

void ViewTabMacro::loadMacroList()
{
    QVector<MacroInfo*> macros;
    const int n = DeviceDB::getDBInst()->QueryAllMacroData(macros);
    m_macro_count = n > 0 ? n : 0;
    qDeleteAll(macros);
}
