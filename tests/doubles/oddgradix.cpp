#include "oddgradix.h"
