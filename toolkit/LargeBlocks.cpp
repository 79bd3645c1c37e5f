#include "LargeBlocks.h"

#include <malloc.h>

void KeepLargeBlocksApart()
{
    // Setting the bar also stops the library from moving it (and its trim threshold) itself.
    mallopt(M_MMAP_THRESHOLD, LargeBlockBytes);
}
