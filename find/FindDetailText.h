#pragma once

// What the article cells share: reading a record's text and measuring wrapped text.

#include <string>

#include <nlohmann/json.hpp>

// The text of a record's key as the server gave it; empty when missing.
std::string findText(const nlohmann::json& record, const char* key);
// The height of the text wrapped in the system font of the size at the width (box 2000 high).
double findTextHeight(const std::string& text, double fontSize, double width);
