#include "tablelessiconara2.h"
