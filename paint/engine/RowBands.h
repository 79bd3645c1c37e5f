#pragma once

#include <cstdint>
#include <functional>

// Runs work over the rows 0 .. rows - 1 of a picture, in bands of whole rows on several threads
// when the rows hold enough bytes to be worth it (a large picture's fill or undo is bound by
// the memory's speed, which one core does not reach), else at once on the calling thread.
// work(first, end) gets the rows first .. end - 1; the bands never overlap, and every band is
// done when this returns.
void ForRowBands(int rows, std::int64_t bytes, const std::function<void(int first, int end)> &work);
