/*
 * Runs the hub helper on the port from settings, defaulting to 7772.
 */
#include "sdkprocess.h"

int main(int argc, char **argv)
{
    zov::sorvin::sdkProcess process(argc, argv, zov::abstractSdkProcess::portSetting(7772));
    return process.exec();
}
