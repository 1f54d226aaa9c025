#include "Eihost.h"
#include "OutputFile.h"

#include <iostream>

int main(int argc, char** argv)
{
    eihost::OutputFile::RemoveOnSignals();
    return eihost::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
