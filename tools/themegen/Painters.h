#pragma once

// The painter of every theme image. Each takes its table entry (size, frame
// count and a variant number in `param`) and returns the finished image.

#include "ThemeTable.h"

namespace ardel::theme {

// Widget kit and views (WidgetPainters.cpp)
QImage paintComboBox(const ThemeEntry&);
QImage paintComboArrow(const ThemeEntry&);
QImage paintDialogBackground(const ThemeEntry&); // param 0 message box, 1 upload progress
QImage paintCaptionButton(const ThemeEntry&);    // param 1, 2, 3: img_button, img_button2, img_button3
QImage paintWindowButton(const ThemeEntry&);     // param 0 close, 1 minimise
QImage paintDeviceButton(const ThemeEntry&);     // param 0 previous, 1 next
QImage paintEventButton(const ThemeEntry&);      // param 0 up, 1 down, 2 delete, 3 clear
QImage paintTabIcon(const ThemeEntry&);          // param 0 key, 1 macro, 2 lcd, 3 config
QImage paintSwitch(const ThemeEntry&);           // param 1 on, 0 off
QImage paintColourWheel(const ThemeEntry&);
QImage paintSliderBar(const ThemeEntry&);
QImage paintSliderThumb(const ThemeEntry&);
QImage paintRadioIndicator(const ThemeEntry&);   // param 0 unchecked, 1 checked
QImage paintPanelPatch(const ThemeEntry&);       // param 0 keyboard frame, 1 event list frame
QImage paintDeviceNameBackground(const ThemeEntry&);
QImage paintMacroRow(const ThemeEntry&);
QImage paintEventIcon(const ThemeEntry&);        // param 0 key down, 1 key up, 2 delay
QImage paintNavigationIcon(const ThemeEntry&);   // param 0 keymap, 1 layouts, 2 documents, 3 key test, 4 light

// Keys (KeyPainters.cpp)
QImage paintKeyBackground(const ThemeEntry&);    // param 0 normal, 1 highlighted
QImage paintIsoKeyBackground(const ThemeEntry&); // param 0 normal, 1 highlighted
QImage paintNullKey(const ThemeEntry&);
QImage paintKeyLegend(const ThemeEntry&);        // param: key code; ISO Enter with kIsoLegend set
QImage paintCharacter(const ThemeEntry&);        // param: key code
constexpr int kIsoLegend = 0x10000;

// Brand and backgrounds (ScenePainters.cpp)
QImage paintAppIcon(const ThemeEntry&);
QImage paintLogo(const ThemeEntry&);
QImage paintSettingLogo(const ThemeEntry&);
QImage paintConnectBackground(const ThemeEntry&);

// Screen animations (Animations.cpp)
QVector<QImage> animateOrbit(const ThemeEntry&);
QVector<QImage> animateEqualizer(const ThemeEntry&);

} // namespace ardel::theme
