// zqasm: the assembler for the Zq chip. Run "zqasm --help" for its use.
#include <iostream>
#include <string>
#include <vector>

#include "tools/zqasm/Driver.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return zqasm::RunZqasm(args, std::cout, std::cerr);
}
