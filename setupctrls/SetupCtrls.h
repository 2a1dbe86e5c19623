#pragma once

// The controls of the configuration guide, all in one include.
#include "TRadioPanel.h"
#include "TTwoJumper.h"
