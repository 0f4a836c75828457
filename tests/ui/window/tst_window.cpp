#include "support/windowtestsetup.h"

#include <QtQuickTest>

// The behaviour tests of the main window are the tst_*.qml files in qml/.
QUICK_TEST_MAIN_WITH_SETUP(tst_window, windowTestSetup)
