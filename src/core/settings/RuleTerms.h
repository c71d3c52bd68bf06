#pragma once

#include "core/common/Clock.h"
#include "core/settings/UserLabels.h"

// What the stores' save rules read besides the values: this year (the year lists and the
// plausible birth years follow it) and the breeder's words, which their reasons use.
struct RuleTerms
{
    int currentYear = Clock().currentYear();
    UserLabels labels;
};
