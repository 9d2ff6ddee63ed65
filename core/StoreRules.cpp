#include "core/StoreRules.h"
