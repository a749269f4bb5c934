#pragma once
// Shortcuts: a key code and the shift keys in one Word (scShift, scCtrl,
// scAlt), their texts ("Ctrl+S", "Shift+Del") and the hotkey marks ("&")
// of captions.

#include "platform/vcl/types.h"

#include <QKeySequence>
#include <QString>
#include <cstdint>

namespace vcl {

using TShortCut = std::uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

TShortCut ShortCut(std::uint16_t key, TShiftState shift);
void ShortCutToKey(TShortCut shortCut, std::uint16_t& key, TShiftState& shift);
// "Shift+Ctrl+Alt+" in that order, then the key's name ("A", "F5", "Del").
QString ShortCutToText(TShortCut shortCut);
// Modifiers in any order and letter case; 0 for a text that names no key.
TShortCut TextToShortCut(const QString& text);
// The Qt key sequence of a shortcut (empty for 0 or an unknown key).
QKeySequence toKeySequence(TShortCut shortCut);

// The caption without its "&" marks ("&&" stays one "&").
QString StripHotkey(const QString& text);
// The character after the first single "&", as text ("" when none).
QString GetHotkey(const QString& text);
// True when key (a character code) is the hotkey of caption.
bool IsAccel(std::uint16_t key, const QString& caption);

inline const QString cHotkeyPrefix = QStringLiteral("&");
inline const QString cLineCaption = QStringLiteral("-");
inline const QString cDialogSuffix = QStringLiteral("...");

} // namespace vcl
