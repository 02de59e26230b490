/*
 * Drives a TAlphaTrackBar from code, mouse and keyboard, and checks its value, its picture and the
 * OnChange events it raises. SetUp builds the bar on the form inherited from OnAForm and records
 * the value at each event, so a test can compare both how many events came and what a handler
 * would have read. At turns a value into a mouse position, and ThumbColumns goes the other way,
 * from rendered pixels back to the thumb's place.
 */
#include "QtTestSupport.h"

#include "SevenSegment/framework/qt/AlphaTrackBar.h"

#include <cmath>
#include <limits>

namespace fw = SevenSegment::fw;

using namespace SevenSegment::fw::qt;

namespace {

struct AlphaTrack : OnAForm {
    TAlphaTrackBar* Bar = nullptr;
    std::vector<float> Changes; // Value as each OnChange found it

    void SetUp() override {
        OnAForm::SetUp();
        Bar = new TAlphaTrackBar(&Form);
        Bar->Position().SetPoint({16, 136});
        Bar->SetSize(313, 20);
        Bar->OnChange = [this](fw::TObject* Sender) {
            EXPECT_EQ(Sender, Bar);
            Changes.push_back(Bar->Value());
        };
    }

    // The thumb's columns, read from the picture: above the track only the
    // thumb is painted.
    std::pair<int, int> ThumbColumns() {
        const QImage Image = RenderOnWhite(*Bar->Track());
        int First = -1, Last = -1;
        for (int X = 0; X < Image.width(); ++X)
            if (Image.pixel(X, 2) != 0xFFFFFFFFu) {
                if (First < 0) First = X;
                Last = X;
            }
        // Both are -1 if no thumb pixel was found in that row.
        return {First, Last};
    }

    // The value range spans the width less 5 pixels at either end, so 0 lies at x = 5 and 1 at x =
    // 308. For 0.25 the sum is 5 + 75.75 = 80.75, which rounds to 81.
    QPoint At(float Value) const { return QPoint(int(std::lround(5 + Value * (313 - 10))), 10); }
};

} // namespace

TEST_F(AlphaTrack, ValueIsStoredAndDrawnAtItsPlace) {
    for (float V : {0.0f, 0.1f, 1.0f, 0.5f}) {
        Bar->SetValue(V);
        EXPECT_EQ(Bar->Value(), V);
        EXPECT_EQ(Bar->Track()->Value(), V);
        const auto [First, Last] = ThumbColumns();
        const double Expected = 5 + double(V) * (313 - 10);
        // Columns First to Last cover the span from First to Last + 1, hence the + 1 in the
        // centre; columns 0 to 9 are centred on 5.
        EXPECT_NEAR((First + Last + 1) / 2.0, Expected, 1.0) << V;
        EXPECT_NEAR(Last - First + 1, TAlphaTrackWidget::ThumbWidth, 1) << V;
    }
}

TEST_F(AlphaTrack, OutOfRangeValuesAreClamped) {
    constexpr float Inf = std::numeric_limits<float>::infinity();
    const std::pair<float, float> Cases[] = {{-0.5f, 0}, {1.5f, 1}, {NAN, 0},
                                             {-Inf, 0},  {Inf, 1},  {0.25f, 0.25f}};
    for (const auto& [In, Out] : Cases) {
        // Starting from 0.5 shows that the bad value was clamped and not just ignored.
        Bar->SetValue(0.5f);
        Bar->SetValue(In);
        EXPECT_EQ(Bar->Value(), Out) << In;
        EXPECT_EQ(Bar->Track()->Value(), Out) << In;
    }
}

TEST_F(AlphaTrack, TrackShowsAnAlphaRampOverACheckerboard) {
    Bar->SetValue(1); // the thumb out of the way at the right
    QImage Image = RenderOnWhite(*Bar->Track());
    const int Row = 10;
    // Near the transparent end, two neighbouring squares differ and neither
    // is dark.
    const QRgb A = Image.pixel(16, Row), B = Image.pixel(20, Row);
    EXPECT_NE(A, B);
    EXPECT_GT(qGray(A), 150);
    EXPECT_GT(qGray(B), 150);
    // It darkens along the track: the ramp.
    EXPECT_LT(qGray(Image.pixel(200, Row)), qGray(Image.pixel(100, Row)));

    Bar->SetValue(0); // now the opaque end is visible
    Image = RenderOnWhite(*Bar->Track());
    EXPECT_LT(qGray(Image.pixel(300, Row)), 20);
    EXPECT_LT(qGray(Image.pixel(304, Row)), 20);
}

TEST_F(AlphaTrack, MouseDragChangesValueAndRaisesOnChange) {
    QWidget* Track = Bar->Track();
    QTest::mousePress(Track, Qt::LeftButton, {}, At(0.5f));
    // One pixel is worth 1/303, about 0.0033, so rounding to a whole pixel costs at most half of
    // that and stays within the tolerance.
    EXPECT_NEAR(Bar->Value(), 0.5f, 0.005f);
    QTest::mouseMove(Track, At(0.25f));
    EXPECT_NEAR(Bar->Value(), 0.25f, 0.005f);
    QTest::mouseMove(Track, QPoint(400, 10)); // past the end of the track
    EXPECT_EQ(Bar->Value(), 1.0f);
    QTest::mouseRelease(Track, Qt::LeftButton, {}, QPoint(400, 10));
    QTest::mouseMove(Track, At(0.5f)); // no button: nothing
    EXPECT_EQ(Bar->Value(), 1.0f);

    // One event for the press and one for each move with the button down; the release and the move
    // after it add none.
    ASSERT_EQ(Changes.size(), 3u);
    EXPECT_NEAR(Changes[0], 0.5f, 0.005f);
    EXPECT_NEAR(Changes[1], 0.25f, 0.005f);
    EXPECT_EQ(Changes[2], 1.0f);
}

TEST_F(AlphaTrack, KeysChangeValueAndRaiseOnChange) {
    struct Case {
        Qt::Key Key;
        float From, To;
    };
    for (const Case& C : {Case{Qt::Key_Right, 0.5f, 0.51f}, Case{Qt::Key_Left, 0.5f, 0.49f},
                          Case{Qt::Key_PageUp, 0.5f, 0.6f}, Case{Qt::Key_PageDown, 0.5f, 0.4f},
                          Case{Qt::Key_Home, 0.5f, 0.0f}, Case{Qt::Key_End, 0.5f, 1.0f},
                          Case{Qt::Key_Right, 1.0f, 1.0f}, Case{Qt::Key_Left, 0.0f, 0.0f}}) {
        Bar->SetValue(C.From);
        // Drops what SetValue may have raised, so that only the key's own event is counted.
        Changes.clear();
        QTest::keyClick(Bar->Track(), C.Key);
        EXPECT_NEAR(Bar->Value(), C.To, 1e-6f) << C.Key << " from " << C.From;
        // A key that pushes against the end of the range changes nothing, so no event is expected.
        EXPECT_EQ(Changes.size(), C.From == C.To ? 0u : 1u) << C.Key << " from " << C.From;
    }
}
