// What the test pointer clients share: the hand's path and the command
// language on standard input. Each client (wlroots' virtual pointer,
// mutter's remote desktop) only says how one motion, one button change and a
// wait for the compositor are done.
//
// One command per line; each is answered with "ok" once the compositor has
// taken every request it made, or "error ...":
//   glide X Y MS    go there as a hand does, slow at both ends, a motion
//                   every 10 ms for MS milliseconds
//   click           press and release the left button
//   press, release  the left button alone (a drag between them)
//   quit
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace pointer_commands {

constexpr std::uint32_t kLeftButton = 0x110; // BTN_LEFT of linux/input-event-codes.h

// A minimum-jerk path: speed rises smoothly from nothing and falls back to
// nothing, as a hand's does. `move(x, y)` goes to one point of it.
template <typename Move>
bool glide(double fromX, double fromY, double x, double y, int ms, Move&& move) {
    const int steps = std::max(1, ms / 10);
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double s = t * t * t * (10 - 15 * t + 6 * t * t);
        if (!move(std::round(fromX + (x - fromX) * s), std::round(fromY + (y - fromY) * s)))
            return false;
        if (i < steps)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Runs one command line against `pointer`, which offers glide(x, y, ms),
// button(pressed) and sync(); false once the compositor is gone.
template <typename Pointer> bool run(Pointer& pointer, const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    double x = 0;
    double y = 0;
    int ms = 0;
    bool done = false;
    if (command == "glide" && in >> x >> y >> ms)
        done = pointer.glide(x, y, ms);
    else if (command == "click")
        done = pointer.button(true) && pointer.button(false);
    else if (command == "press" || command == "release")
        done = pointer.button(command == "press");
    else {
        std::cout << "error: unknown command: " << line << std::endl;
        return true;
    }
    if (!done || !pointer.sync()) {
        std::cout << "error: the compositor went away" << std::endl;
        return false;
    }
    std::cout << "ok" << std::endl;
    return true;
}

// Reads commands until "quit" or the end of the input; 1 if the compositor went away.
template <typename Pointer> int serve(Pointer& pointer) {
    std::string line;
    while (std::getline(std::cin, line) && line != "quit") {
        if (!line.empty() && !run(pointer, line))
            return 1;
    }
    return 0;
}

} // namespace pointer_commands
