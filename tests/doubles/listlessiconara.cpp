#include "listlessiconara.h"
