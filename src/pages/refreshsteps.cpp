#include "pages/refreshsteps.h"

namespace RefreshSteps {

bool stepPopupCountdown(int &countdown)
{
    if (countdown <= 0)
        return false;
    --countdown;
    return countdown == 1;
}

bool takeMachineTableRebuild(const QDateTime &now, QDateTime &rebuildDue, bool &dirty)
{
    if (now > rebuildDue) {
        rebuildDue = now.addSecs(machineTableSeconds);
        dirty = false;
        return true;
    }
    if (dirty) {
        dirty = false;
        return true;
    }
    return false;
}

} // namespace RefreshSteps
