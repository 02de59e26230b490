#include <QtQuickTest/quicktest.h>

// Runs every tst_*.qml of this folder; -import names where the module is.
QUICK_TEST_MAIN(SevenSegmentQml)
