#include "ui/main/A.h"
#include "ui/main/B.h"
