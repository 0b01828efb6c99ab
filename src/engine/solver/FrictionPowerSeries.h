// The friction power of a Hazen-Williams flow near one whose power is known: within SERIES_RANGE
// (relative) of that flow, the power follows from the known one by the binomial series of
// (1 + e)^HW_HeadLossModel::POWER to the tenth power of e. The terms left out add up to below
// 1e-17 of the power, under the rounding of the power function itself. The solver's passes one
// pipe at a time and four at a time both sum the series with these terms.
#pragma once

#include "HeadLossModel.h"

namespace FrictionPowerSeries {

constexpr double SERIES_POWER = HW_HeadLossModel::POWER; // the power the series is of
constexpr double SERIES_RANGE = 0.05;
constexpr double SERIES_1 = SERIES_POWER;
constexpr double SERIES_2 = SERIES_1 * (SERIES_POWER - 1.0) / 2.0;
constexpr double SERIES_3 = SERIES_2 * (SERIES_POWER - 2.0) / 3.0;
constexpr double SERIES_4 = SERIES_3 * (SERIES_POWER - 3.0) / 4.0;
constexpr double SERIES_5 = SERIES_4 * (SERIES_POWER - 4.0) / 5.0;
constexpr double SERIES_6 = SERIES_5 * (SERIES_POWER - 5.0) / 6.0;
constexpr double SERIES_7 = SERIES_6 * (SERIES_POWER - 6.0) / 7.0;
constexpr double SERIES_8 = SERIES_7 * (SERIES_POWER - 7.0) / 8.0;
constexpr double SERIES_9 = SERIES_8 * (SERIES_POWER - 8.0) / 9.0;
constexpr double SERIES_10 = SERIES_9 * (SERIES_POWER - 9.0) / 10.0;

} // namespace FrictionPowerSeries
