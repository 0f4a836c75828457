/*
 * Runs the Jabra helper, passing 7771 to portSetting, and returns exec's result.
 */
#include "sdkprocess.h"

int main(int argc, char **argv)
{
    zov::kelvor::sdkProcess process(argc, argv, zov::abstractSdkProcess::portSetting(7771));
    return process.exec();
}
