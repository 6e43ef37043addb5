#pragma once
#include "persistence/Vector3DataType.h"  // the three value wrappers live together
