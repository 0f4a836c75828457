/*
 * Runs the helper process with port 7770 until its event loop ends.
 */
#include "sdkprocess.h"

int main(int argc, char **argv)
{
    zov::tandro::sdkProcess process(argc, argv, zov::abstractSdkProcess::portSetting(7770));
    return process.exec();
}
