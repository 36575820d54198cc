/*
 * The alignment values TextInput keeps for a control's text.
 */
#pragma once

namespace ui {

enum class TextAlignment { Left, Center, Right, Justified, Natural };

}  // namespace ui
