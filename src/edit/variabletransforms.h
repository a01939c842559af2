#pragma once
// The Transform dialog's computation under the name code outside this
// folder still includes; the module is edit/transforms.h.

#include "edit/transforms.h"
