#include "recudisk.h"
