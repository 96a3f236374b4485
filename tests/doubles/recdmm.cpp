#include "recdmm.h"
