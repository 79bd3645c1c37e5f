#pragma once

#include <functional>

// Polls `condition` until it holds or `deadlineMs` have passed; true when it held. The
// end-to-end tests wait for what they need to see (a window shown, a pixel changed, a file
// written) this way instead of sleeping a fixed time, so a loaded machine only makes them
// slower, never wrong.
bool WaitUntil(const std::function<bool()> &condition, int deadlineMs, int pollMs = 10);
