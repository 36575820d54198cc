#pragma once

// Reading the movie area's records (movies, venues, showings) for display.

#include <string>

#include <nlohmann/json.hpp>

// The record's value under key as text (textValue); empty when the record is no object.
std::string movieField(const nlohmann::json& record, const char* key);
