/*
 * Counts milliseconds from its own construction, so only readings of the same instance compare.
 */
#include "SteadyClock.h"

SteadyClock::SteadyClock()
{
    FStart.start();
}

qint64 SteadyClock::NowMs() const
{
    return FStart.elapsed();
}
