#include "support/uitestsetup.h"

#include <QtQuickTest>

// The QML behaviour tests are the tst_*.qml files in qml/.
QUICK_TEST_MAIN_WITH_SETUP(tst_components, uiTestSetup)
