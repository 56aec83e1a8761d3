#pragma once

#include <QString>

class WorkList;

// The device takes a run's transmit time in 16 bits, and the session asks for the run plus a
// margin. A longer list would wrap: the device would stop early while the window kept stepping.
namespace TransmitLimit {

inline constexpr int DeviceMaxSeconds = 0xFFFF;
inline constexpr int MarginSeconds = 3;
inline constexpr int MaxRunSeconds = DeviceMaxSeconds - MarginSeconds; // 65532 s, 18 h 12 min

// The seconds the sequencer asks the device for: every line's minutes, unset times as 0.
qint64 runSeconds(const WorkList &list);
bool fits(const WorkList &list);
// What the operator is told when a list does not fit.
QString refusal(qint64 seconds);

} // namespace TransmitLimit
