// A thread's scheduling priority in the seven steps the component model
// names, from idle to time-critical; the Windows halves map each step to the
// system's thread priority.
#pragma once

namespace ad {

enum TThreadPriority : int { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

}  // namespace ad
