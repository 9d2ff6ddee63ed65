#pragma once

// B uses A, whose part uses B: a loop between two units.
#include "ui/main/A.h"

struct B : A {};
