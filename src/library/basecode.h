#pragma once

#include <QString>

// Where a line's preset was found.
namespace BaseCode {
inline constexpr int Client = 0;
inline constexpr int General = 1;
inline constexpr int Genuine = 2; // shown as "Legitimate"
inline constexpr int NotFound = 10;
inline constexpr int Duplicate = 11;
// "Client", "General", "Legitimate"; an empty text for the other codes.
QString word(int code);
} // namespace BaseCode
