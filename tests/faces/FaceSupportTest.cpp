// The glue both Qt faces share: colours and text to and from the framework's,
// the screen reader's text, and the bridge that tells a face of its control's
// changes but not of the sizes the face sets itself.

#include "ControlBridge.h"
#include "QtConversions.h"

#include "SevenSegment/components/SevenSegment.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QString>

#include <string>

namespace faces = SevenSegment::faces;
using SevenSegment::TSevSeg;

TEST(FaceSupport, ColoursRoundTripAndAnInvalidColourIsTransparent) {
    for (const SevenSegment::fw::TAlphaColor C :
         {0xFF00FF00u, 0x80123456u, 0x00000000u, 0x01FFFFFFu})
        EXPECT_EQ(faces::ToAlphaColor(faces::ToQColor(C)), C) << std::hex << C;
    // A default QColor is invalid though its channels read as black, so it has to be told by its
    // validity.
    EXPECT_EQ(faces::ToAlphaColor(QColor()), 0u);
    EXPECT_EQ(faces::ToQColor(0x80FF0000u), QColor(255, 0, 0, 128));
}

TEST(FaceSupport, TextIsUtf8AndALoneSurrogateIsReplaced) {
    struct Case {
        const char* What;
        QString Text;
        std::string Utf8;
    };
    // Each unpaired surrogate becomes U+FFFD, the bytes EF BF BD, and the text around it is kept.
    // Some literals are split because a following "C", "b" or "c" is a hexadecimal digit and would
    // be read into the escape.
    const Case Cases[] = {
        {"empty", QString(), ""},
        {"ASCII", QStringLiteral("Err. 42"), "Err. 42"},
        {"degree sign", QString(QChar(0xB0)) + u'C',
         "\xC2\xB0"
         "C"},
        {"three bytes", QString(QChar(0x20AC)), "\xE2\x82\xAC"},
        {"a pair", QString::fromUcs4(U"\U0001F600"), "\xF0\x9F\x98\x80"},
        {"lone high at the end", QStringLiteral("a") + QChar(0xD83D), "a\xEF\xBF\xBD"},
        {"lone low", QString(QChar(0xDE00)) + u'b',
         "\xEF\xBF\xBD"
         "b"},
        {"high before no low", QString(QChar(0xD83D)) + u'c',
         "\xEF\xBF\xBD"
         "c"},
    };
    // One buffer serves all the cases and starts out longer than their results, so appending to it
    // or leaving old bytes at the end would show.
    std::string Into = "left over from before, longer than any case";
    for (const Case& C : Cases) {
        faces::ToUtf8(C.Text, Into);
        EXPECT_EQ(Into, C.Utf8) << C.What;
    }
}

TEST(FaceSupport, ShownTextIsWhatTheCellsRead) {
    TSevSeg S(nullptr);
    S.SetDigitCount(3);
    S.SetSignFirst(true);
    S.SetValue(-5);
    std::string Utf8;
    QString Text = QStringLiteral("a shared string");
    // The two strings share their data until one is written to. ShownText must detach Text before
    // filling it, or Shared would change too.
    const QString Shared = Text;
    faces::ShownText(S, Utf8, Text);
    // With the sign first, -5 in three cells has its zero between the sign and the digit.
    EXPECT_EQ(Text, QStringLiteral("-05"));
    EXPECT_EQ(Shared, QStringLiteral("a shared string")) << "a copy must not change";
    S.SetText("23.5");
    // The text is shown only once the content is switched to it; until then the cells show the
    // value.
    S.SetContent(SevenSegment::TSevSegContent::ctText);
    faces::ShownText(S, Utf8, Text);
    EXPECT_EQ(Text, QStringLiteral("23.5"));
}

namespace {

// Counts the two signals apart: Changed for the callback that announces a change, Invalidations
// for stale painting. Changed is held by reference and must outlive the bridge.
class CountingBridge final : public faces::ControlBridge {
public:
    CountingBridge(SevenSegment::fw::TControl& Control, int& Changed)
        : ControlBridge(Control, [&Changed] { ++Changed; }) {}
    int Invalidations = 0;

private:
    void Invalidated() override { ++Invalidations; }
};

} // namespace

TEST(FaceSupport, BridgeTellsOfChangesButNotOfTheFacesOwnSizes) {
    int Changed = 0;
    auto* S = new TSevSeg(nullptr);
    CountingBridge Bridge(*S, Changed);
    EXPECT_EQ(S->Host(), &Bridge);

    S->SetValue(42);
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(Bridge.Invalidations, 1);
    S->SetSize(120, 40); // someone else sizes the control: a change
    // Only a rise is required, as one call changes both width and height and may announce more
    // than once.
    EXPECT_GT(Changed, 1);

    // Counts are taken here so that only the effect of ResizeControl is measured.
    const int Before = Changed, Stale = Bridge.Invalidations;
    EXPECT_TRUE(Bridge.ResizeControl(200, 60));
    EXPECT_EQ(S->Width(), 200);
    EXPECT_EQ(Changed, Before) << "the face's own size is no change to announce";
    EXPECT_GT(Bridge.Invalidations, Stale) << "but what was painted is stale";

    // The control dies before the bridge, which must forget it: Control() turns null and a later
    // resize reports false.
    delete S;
    EXPECT_EQ(Bridge.Control(), nullptr);
    EXPECT_FALSE(Bridge.ResizeControl(10, 10));
}
