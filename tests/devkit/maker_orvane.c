/* A stand-in for a maker's libORVANE.so.1 of the same interface: two cards
 * with fixed inputs, so that a program shows which library it runs on. */
#include <orvane.h>

uint32_t GetNumCards(void) {
    return 2;
}

uint16_t RelInPort(uint32_t card, uint32_t offset) {
    return card < 2 && offset == ORVANE_INPUTS ? 0x5A5A : 0;
}

uint8_t RelInPortB(uint32_t card, uint32_t offset) {
    (void)card;
    (void)offset;
    return 0;
}

uint32_t RelOutPortB(uint32_t card, uint32_t offset, uint8_t value) {
    (void)card;
    (void)offset;
    (void)value;
    return 0;
}
