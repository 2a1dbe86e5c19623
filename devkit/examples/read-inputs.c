/* A first program for the Tarvik card: finds the cards, prints card 0's
 * sixteen inputs in hexadecimal, sets or clears one LVTTL line, and says why
 * when there is no card.
 *
 *   cc read-inputs.c $(pkg-config --cflags --libs orvane) -o read-inputs
 *   ./read-inputs            print the card count and the inputs
 *   ./read-inputs 2 1        also drive LVTTL 2 high (0: low)
 */

#include <orvane.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Line and level from the command line: "LINE LEVEL", LINE 0 to 3, LEVEL 0 or 1. */
static int parse_line(const char* line_text, const char* level_text, unsigned* line,
                      unsigned* level) {
    if (strlen(line_text) != 1 || line_text[0] < '0' || line_text[0] > '3')
        return 0;
    if (strcmp(level_text, "0") != 0 && strcmp(level_text, "1") != 0)
        return 0;
    *line = (unsigned)(line_text[0] - '0');
    *level = (unsigned)(level_text[0] - '0');
    return 1;
}

int main(int argc, char* argv[]) {
    const uint32_t card = 0;
    unsigned line = 0, level = 0;
    char reason[512];
    uint32_t cards;

    if (argc != 1 && (argc != 3 || !parse_line(argv[1], argv[2], &line, &level))) {
        fprintf(stderr, "usage: %s [LINE LEVEL]  (LINE 0 to 3, LEVEL 0 or 1)\n", argv[0]);
        return 2;
    }

    cards = GetNumCards();
    printf("cards: %u\n", (unsigned)cards);
    if (cards == 0) {
        GetNoCardReason(reason, sizeof reason);
        printf("no card: %s\n", reason[0] ? reason : "none installed");
        return 1;
    }

    printf("inputs: 0x%04X\n", (unsigned)RelInPort(card, ORVANE_INPUTS));

    if (argc == 3) {
        const uint8_t bit = (uint8_t)(1u << ORVANE_LVTTL_BIT(line));
        const uint8_t group = line < 2 ? 1u : 2u;
        const uint8_t data = RelInPortB(card, ORVANE_LVTTL_DATA);
        /* A line drives only while its group is an output. */
        RelOutPortB(card, ORVANE_LVTTL_DIRECTION,
                    (uint8_t)(RelInPortB(card, ORVANE_LVTTL_DIRECTION) | group));
        RelOutPortB(card, ORVANE_LVTTL_DATA, (uint8_t)(level ? data | bit : data & ~bit));
    }
    printf("lvttl: 0x%02X\n", (unsigned)RelInPortB(card, ORVANE_LVTTL_DATA));
    return 0;
}
