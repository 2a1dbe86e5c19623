/*
 * Hands the arguments after the program name to SimTool and exits with run's result.
 */
#include "SimTool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    orvsim::SimTool tool(std::cout, std::cerr);
    return tool.run(args);
}
