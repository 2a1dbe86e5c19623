#include "SignalClock.h"
#include "SimTool.h"

#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A standard descriptor left closed by whoever started the tool would be the
// number the next file gets, and the next message would land in it. /dev/null
// takes each such place, opened for reading only, so that output to a closed
// stream still fails as it would have.
void fillClosedStandardDescriptors() {
    // Filled from 0 up, each closed one is the lowest free number, which is
    // the one the next open gets.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            ::open("/dev/null", O_RDONLY);
}

} // namespace

int main(int argc, char* argv[]) {
    fillClosedStandardDescriptors();
    const std::vector<std::string> args(argv + 1, argv + argc);
    orvsim::SignalClock clock;
    orvsim::SimTool tool(std::cout, std::cerr, &clock);
    return tool.run(args);
}
