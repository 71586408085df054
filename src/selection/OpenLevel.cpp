/*
 * Asks the game manager if it is compiled in and present, otherwise the stored record.
 */
#include "selection/OpenLevel.h"

#include "core/OVUtility.h"
#include "selection/MenuFlowParts.h"

int OpenLevel::Get() {
#if OV_MENUS_FLOW
    if (Gamemanager* gm = Gamemanager::Instance()) return gm->GetOpenLevel();
#endif
    return OVUtility::GetMaxOpenLevel();
}
