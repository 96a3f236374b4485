#include "recviewer.h"
