/* Builds only to check that orvane.h is C99 on its own. */
#include "orvane.h"

uint32_t orvaneHeaderCheckLvttlBit(uint32_t line);
uint32_t orvaneHeaderCheckLvttlBit(uint32_t line) {
    return ORVANE_LVTTL_BIT(line);
}
