// Service areas are declared with the other region kinds.
#pragma once

#include "Region.h"
