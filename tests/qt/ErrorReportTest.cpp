/*
 * Follows an exception from a handler to the error report and from there to the message box. The
 * first two tests cover the text ErrorBoxText makes and the box ShowErrorBox opens. The last one
 * replaces the box with TRecordedErrors and has a handler throw in each of several controls and in
 * a form, to show that the exception stops at the report and the control keeps its new state.
 */
#include "QtTestSupport.h"

#include "SevenSegment/framework/core/RunTime.h"
#include "SevenSegment/framework/qt/AlphaTrackBar.h"
#include "SevenSegment/framework/qt/ColorListBox.h"
#include "SevenSegment/framework/qt/ErrorReport.h"
#include "SevenSegment/framework/qt/StdCtrls.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace fw = SevenSegment::fw;

using namespace SevenSegment::fw::qt;

TEST(ErrorReport, TheBoxSaysTheWholeMessageWithAFullStop) {
    // The last pair contains a null character, so its lengths are given: 34 characters for the
    // message and 35 with the full stop. Without them the string would end at that null.
    const std::pair<std::string, std::string> Cases[] = {
        {"'' is not a valid integer value", "'' is not a valid integer value."},
        {"'12 ' is not a valid integer value", "'12 ' is not a valid integer value."},
        {"Already said.", "Already said."},
        {"", "."},
        {std::string("'a\0b' is not a valid integer value", 34),
         std::string("'a\0b' is not a valid integer value.", 35)},
    };
    for (const auto& [Message, Text] : Cases)
        EXPECT_EQ(ErrorBoxText(fw::EConvertError(Message)), Text) << Message;
    // The parameter takes standard exceptions too, not just the framework's own.
    EXPECT_EQ(ErrorBoxText(std::runtime_error("Disk full")), "Disk full.");
}

TEST(ErrorReport, TheBoxIsAModalCriticalErrorWithOkThatReturnsOnceDismissed) {
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    QTimer Dismisser;
    QObject::connect(&Dismisser, &QTimer::timeout, [&] {
        if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Copied out now, because the box is gone by the time ShowErrorBox returns.
            Text = Box->text();
            Icon = Box->icon();
            Buttons = Box->standardButtons();
            Box->button(QMessageBox::Ok)->click();
        }
    });
    // Must be running before ShowErrorBox, which does not return until the box is dismissed.
    Dismisser.start(10);
    ShowErrorBox(fw::EConvertError("'1.5' is not a valid integer value"));
    EXPECT_EQ(Text, QString("'1.5' is not a valid integer value."));
    EXPECT_EQ(Icon, QMessageBox::Critical);
    EXPECT_EQ(Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

using FromQt = OnAForm;

TEST_F(FromQt, EveryHandlerQtCallsEndsInTheReportAndTheProgramCarriesOn) {
    TRecordedErrors Errors;
    // Makes a handler that throws the given text. The inner lambda keeps only the pointer, which
    // is fine for string literals since they live as long as the program.
    auto Throw = [](const char* Message) {
        return [Message](fw::TObject*) { throw fw::EConvertError(Message); };
    };
    auto* Button = new TButton(&Form);
    Button->OnClick = Throw("button");
    QTest::mouseClick(Button->Button(), Qt::LeftButton);

    auto* Box = new TCheckBox(&Form);
    Box->OnChange = Throw("check box");
    QTest::keyClick(Box->CheckBox(), Qt::Key_Space);

    auto* List = new TColorListBox(&Form);
    List->OnChange = Throw("colour list");
    QListWidget* Items = List->ListWidget();
    QTest::mouseClick(Items->viewport(), Qt::LeftButton, {},
                      Items->visualItemRect(Items->item(0)).center());

    auto* Track = new TAlphaTrackBar(&Form);
    Track->OnChange = Throw("track bar");
    // End moves the thumb to 1, which is a change and so raises OnChange.
    QTest::keyClick(Track->Track(), Qt::Key_End);

    TForm Other(nullptr);
    Other.OnCreate = Throw("form");
    // Here the handler is called by Loaded and not by a Qt event, yet the error must still go to
    // the report and not out of Loaded.
    Other.Loaded();

    // The order matters too: one message per handler, in the order they were triggered.
    EXPECT_EQ(Errors.Messages, (std::vector<std::string>{"button", "check box", "colour list",
                                                         "track bar", "form"}));
    // The changes the handlers were told of stand.
    EXPECT_TRUE(Box->IsChecked());
    EXPECT_EQ(List->ItemIndex(), 0);
    EXPECT_EQ(Track->Value(), 1.0f);
    EXPECT_TRUE(Other.IsLoaded());
}
