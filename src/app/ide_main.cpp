/*
 * Hands the process arguments to RunIdeHost and returns its result.
 */
#include "environment/HostStart.h"

int main(int argc, char* argv[])
{
    return RunIdeHost(argc, argv);
}
