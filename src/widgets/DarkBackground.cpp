/*
 * Darkens a widget through its palette: palette() is read-only, so a copy is changed and set back.
 */
#include "widgets/DarkBackground.h"

#include <QPalette>
#include <QWidget>

namespace ardel {

void fillDarkBackground(QWidget* widget)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, QColor(0x1e, 0x1e, 0x1e));
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

} // namespace ardel
