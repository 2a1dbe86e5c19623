/* The Tarvik card's driver library, libORVANE.so.1, for programs in C (C99
 * or later) and C++: the operations that reach the card's registers, and
 * GetNoCardReason. Build with `pkg-config --cflags --libs orvane`; the
 * manual page orvane(3) says where the library is found and why.
 *
 * Cards are numbered from 0 to GetNumCards() - 1. Every call is safe with no
 * card installed or with a card number that is not installed: reads return 0
 * and writes reach nothing. None of them aborts the program, and none waits
 * long for the simulated card: at most tens of milliseconds, the program's
 * first GetNumCards up to 2 seconds.
 *
 * The card's registers, as offsets into its register space (bytes):
 *
 *   0, 1   ORVANE_INPUTS: the sixteen isolated inputs IN 0 to IN 15, one
 *          bit each (IN 0 = bit 0), read as one 16-bit word; read-only.
 *   16     ORVANE_LVTTL_DATA: the four LVTTL lines, bits 0, 1, 4 and 5 for
 *          LVTTL 0 to 3 (ORVANE_LVTTL_BIT(line)); 1 is high. Reads back the
 *          lines' state.
 *   17     ORVANE_LVTTL_DIRECTION: bit 0 sets group 0 (LVTTL 0 and 1), bit 1
 *          group 1 (LVTTL 2 and 3) as outputs; 0 is input.
 *
 * This file is checked at build time against the library's own list of
 * entry points, so its declarations are the ones the library exports. */

#ifndef ORVANE_H_INCLUDED
#define ORVANE_H_INCLUDED

#include <stdint.h>

#define ORVANE_INPUTS 0u
#define ORVANE_LVTTL_DATA 16u
#define ORVANE_LVTTL_DIRECTION 17u
/* The data register's bit of LVTTL line 0 to 3. */
#define ORVANE_LVTTL_BIT(line) ((line) < 2u ? (line) : (line) + 2u)

#ifdef __cplusplus
extern "C" {
#endif

/* The number of installed cards, 0 to 16. 0 also when the driver cannot
 * reach any card: GetNoCardReason then says why. */
uint32_t GetNumCards(void);

/* Reads the 16-bit word at register offset `offset` (0 to 31) of `card`,
 * low byte at `offset`, high byte at `offset` + 1: RelInPort(card,
 * ORVANE_INPUTS) is IN 0 to IN 15. Unused offsets, offsets past the
 * register space, a card that is not installed and no card at all read 0. */
uint16_t RelInPort(uint32_t card, uint32_t offset);

/* Reads the byte at register offset `offset` (0 to 31) of `card`: the
 * LVTTL lines at ORVANE_LVTTL_DATA, their directions at
 * ORVANE_LVTTL_DIRECTION, the inputs' low and high byte at 0 and 1. Returns
 * 0 for unused offsets, a card that is not installed and no card. */
uint8_t RelInPortB(uint32_t card, uint32_t offset);

/* Writes `value` to the byte at register offset `offset` of `card`. Only
 * ORVANE_LVTTL_DATA and ORVANE_LVTTL_DIRECTION take a value; a write to any
 * other offset changes nothing. A card that is not installed receives
 * nothing. Returns a status that is always 0 here: a program must not rely
 * on it (read the register back instead). */
uint32_t RelOutPortB(uint32_t card, uint32_t offset, uint8_t value);

/* Why the last call found no card, as one line of UTF-8 (for instance a
 * state file it may not use, with its path and the reason). Copies the line
 * into `text`, cut to `size` - 1 bytes and always NUL-terminated when
 * `size` > 0 (`text` may be NULL when `size` is 0), and returns the line's
 * full length in bytes: a result of `size` or more means it was cut.
 * Returns 0, and leaves an empty string, when the driver knows of no
 * reason: there is a card, or the card count is simply 0. A driver of
 * another maker may lack this entry point; look it up with dlsym() to stay
 * portable to one. */
uint32_t GetNoCardReason(char* text, uint32_t size);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ORVANE_H_INCLUDED */
