/*
 * Registers the form's classes, then has the application create the form and run.
 */
#include "demo/FormTest2.h"
#include "SevenSegment/framework/qt/Application.h"

namespace fw = SevenSegment::fw;

int main() {
    FormTest2::Register();
    fw::qt::Application->Initialize();
    fw::qt::Application->CreateForm(FormTest2::Form1);
    fw::qt::Application->Run();
    return 0;
}
