#pragma once

// What the article cells share: reading a record's text and measuring wrapped text.

#include <string>

#include <nlohmann/json.hpp>

// The height of the text wrapped in the system font of the size at the width (box 2000 high).
double findTextHeight(const std::string& text, double fontSize, double width);
