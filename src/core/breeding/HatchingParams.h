#pragma once

// The breeding's hatching parameters (the first Params row), read by ParamsStore.
struct HatchingParams
{
    int delay = 0;               // days after the laying date
    bool remindHatching = false; // announce due hatchings when the breeding opens
    bool remindTreatment = false;
    bool delayEmpty = false;          // a row whose delay was never given
    bool remindHatchingEmpty = false; // a row whose reminder switch was never given
};
