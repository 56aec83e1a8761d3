#pragma once

#include <QDateTime>

// Small decisions of the refresh tick, kept apart from the widgets they act on.
namespace RefreshSteps {

// Refresh ticks a popup lives: it closes on the 19th tick after it was shown.
inline constexpr int popupLife = 20;
// How often the machine table is rebuilt while the device page is shown, changes or not.
inline constexpr int machineTableSeconds = 10;

// One tick of the popup countdown; true when the popup is to close now.
bool stepPopupCountdown(int &countdown);

// Whether the machine table is rebuilt on this tick. Moves the deadline on when it has passed
// and clears the dirty flag whenever a rebuild is due.
bool takeMachineTableRebuild(const QDateTime &now, QDateTime &rebuildDue, bool &dirty);

} // namespace RefreshSteps
