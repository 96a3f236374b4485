#include "framelessviewer.h"
