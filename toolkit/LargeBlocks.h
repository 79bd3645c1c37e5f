#pragma once

// Pictures come and go by the megabyte: undo steps, previews, window pictures, copies to save
// or print. The C library maps each such block apart and gives it back when it is freed, but
// every time it frees one it raises its bar for doing so (up to 32 MB): from then on pictures
// are cut from the heap, and the holes they leave there when freed stay with the process, held
// by the small blocks allocated between them. Over a long session that grew the paint
// program's heap by 10 MB and more that it did not use. A fixed bar keeps every block of
// LargeBlockBytes or more apart, given back to the system as soon as it is freed.
constexpr int LargeBlockBytes = 256 * 1024;

// Call first thing in main, before the pictures come.
void KeepLargeBlocksApart();
