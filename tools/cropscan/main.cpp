/*
 * Passes the words after the program's name to cropscan::Run and exits with its status.
 */
#include "CropScan.h"

#include <iostream>

int main(int argc, char** argv)
{
    return cropscan::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
