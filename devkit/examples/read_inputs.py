#!/usr/bin/python3
"""Prints how many Tarvik cards there are and card 0's sixteen inputs in
hexadecimal; says why when there is no card."""

import sys

import orvane


def main():
    try:
        print(f"cards: {orvane.card_count()}")
        card = orvane.Card(0)
        print(f"inputs: 0x{card.inputs:04X}")
    except orvane.OrvaneError as error:
        print(f"no card: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
