#pragma once

#include <QtCore/Qt>
#include <QtCore/QtGlobal>

class QKeyEvent;

// Windows virtual-key code of a Qt key, or 0 for keys without one. Keypad keys are told apart
// by Qt::KeypadModifier: keypad digits give the numeric-keypad codes 0x60..0x69 and keypad 5
// without Num Lock gives Clear (0x0C). Shifted digits and punctuation give the code of their
// key, as on a US keyboard. `nativeScanCode` (X keycode, 0 when unknown) places letters and
// digits of other keyboard layouts.
int virtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);
int virtualKeyFromEvent(const QKeyEvent& event);
