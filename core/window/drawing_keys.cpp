/*
 * Keeps the table of key names and text ids in static storage and hands out a read-only view of
 * it, so a returned span stays valid for later use.
 */
#include "core/window/drawing_keys.h"

namespace jv {

namespace {

constexpr DrawingKey kKeys[] = {
    {"Esc", 0x02A0},        {"End", 0x02A1},       {"Backspace", 0x02A2}, {"Space", 0x02A3},
    {"Y", 0x02A4},          {"N", 0x02A5},         {"Page Up", 0x02A6},   {"Page Down", 0x02A7},
    {"Home", 0x02A8},       {"Shift+Home", 0x02A9}, {"← → ↑ ↓", 0x02AA},   {"Insert", 0x02AB},
    {"Delete", 0x02AC},     {"F1", 0x02AD},        {"Mouse wheel", 0x02AE}, {"Middle button drag", 0x02AF},
};

}  // namespace

std::span<const DrawingKey> DrawingWindowKeys() { return kKeys; }

}  // namespace jv
