#pragma once

#include "engine/assets/Templates.h"

// The object trees that level files name: "Track", "FinishPoint", ...
void RegisterTemplates(engine::Templates& templates);
