#pragma once

// The controls of the configuration guide and the setup supporter, all in one include.
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "THelpForm.h"
#include "TPCIForm.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"
#include "TSetupSupporter.h"
#include "TTechForm.h"
#include "TTwoJumper.h"
