#pragma once

// The controls of the configuration guide, all in one include.
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"
#include "TTwoJumper.h"
