#include "TOptions.h"
TOptions *Options = nullptr;
