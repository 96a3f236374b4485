#include "recserial.h"
