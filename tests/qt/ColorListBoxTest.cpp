/*
 * Checks that a TColorListBox offers the named colours in the order NamedColors gives them and
 * keeps its index, its colour and the Qt list's selection in step. The selection is changed by
 * click, by key and by code, and SetUp's handler records the sender of each OnChange so the events
 * can be counted. RowOf and ClickRow let the tests name an entry instead of relying on its row
 * number.
 */
#include "QtTestSupport.h"

#include "SevenSegment/framework/core/NamedColors.h"
#include "SevenSegment/framework/qt/ColorListBox.h"

#include <QListWidget>

#include <string>

namespace fw = SevenSegment::fw;

using namespace SevenSegment::fw::qt;

namespace {

struct ColorList : OnAForm {
    TColorListBox* List = nullptr;
    std::vector<fw::TObject*> Changes;

    void SetUp() override {
        OnAForm::SetUp();
        List = new TColorListBox(&Form);
        List->SetSize(153, 200);
        List->OnChange = [this](fw::TObject* Sender) { Changes.push_back(Sender); };
    }

    // Gives -1 when the name is missing or occurs more than once, so callers never act on an
    // ambiguous row.
    int RowOf(const char* Name) const {
        const auto Found = List->ListWidget()->findItems(Name, Qt::MatchExactly);
        return Found.size() == 1 ? List->ListWidget()->row(Found.front()) : -1;
    }

    void ClickRow(int Row) {
        QListWidget* W = List->ListWidget();
        // An item's rectangle is relative to the viewport, and a list 200 pixels high cannot show
        // 147 rows at once; without scrolling, the click could land outside it.
        W->scrollToItem(W->item(Row));
        QTest::mouseClick(W->viewport(), Qt::LeftButton, {},
                          W->visualItemRect(W->item(Row)).center());
    }
};

} // namespace

TEST_F(ColorList, HasOneEntryPerNamedColourWithItsNameAndSwatch) {
    const auto Colors = fw::NamedColors();
    ASSERT_EQ(Colors.size(), 147u);
    ASSERT_EQ(List->Count(), 147);
    ASSERT_EQ(List->ListWidget()->count(), 147);
    for (int Row = 0; Row < 147; ++Row) {
        const QListWidgetItem* Item = List->ListWidget()->item(Row);
        EXPECT_EQ(Item->text().toStdString(), Colors[std::size_t(Row)].Name);
        const QImage Swatch = Item->icon().pixmap(16, 16).toImage();
        // The middle pixel of the 16 by 16 icon avoids any border or smoothing at its edges.
        EXPECT_EQ(Swatch.pixel(8, 8), Colors[std::size_t(Row)].Color) << Item->text().toStdString();
    }
}

TEST_F(ColorList, NoSelectionGivesColourZero) {
    EXPECT_EQ(List->ItemIndex(), -1);
    EXPECT_EQ(List->Color(), 0u);
    for (int OutOfRange : {-1, 147, -5}) {
        // Selects a real row first, so that the out-of-range index has something to clear; 147 is
        // one past the last row, 146.
        List->SetItemIndex(3);
        List->SetItemIndex(OutOfRange);
        EXPECT_EQ(List->ItemIndex(), -1) << OutOfRange;
        EXPECT_EQ(List->Color(), 0u) << OutOfRange;
        EXPECT_TRUE(List->ListWidget()->selectedItems().isEmpty()) << OutOfRange;
    }
}

TEST_F(ColorList, ClickingAnEntryGivesItsColourAndRaisesOnChange) {
    struct Case {
        const char* Name;
        fw::TAlphaColor Color;
    };
    for (const Case& C : {Case{"Lime", fw::claLime}, Case{"Green", fw::claGreen}}) {
        Changes.clear();
        const int Row = RowOf(C.Name);
        // Stops before ClickRow, which would look up an item that does not exist for row -1.
        ASSERT_GE(Row, 0) << C.Name;
        ClickRow(Row);
        EXPECT_EQ(List->Color(), C.Color) << C.Name;
        EXPECT_EQ(List->ItemIndex(), Row) << C.Name;
        ClickRow(Row); // the same entry again is no change
        EXPECT_EQ(Changes, (std::vector<fw::TObject*>{List})) << C.Name;
    }
}

TEST_F(ColorList, KeysMoveTheSelectionAndRaiseOnChange) {
    ClickRow(RowOf("Green"));
    // Forgets the event from the click that set the starting row.
    Changes.clear();
    QTest::keyClick(List->ListWidget(), Qt::Key_Down);
    EXPECT_EQ(List->ItemIndex(), RowOf("Green") + 1);
    EXPECT_EQ(List->Color(), fw::NamedColors()[std::size_t(RowOf("Green") + 1)].Color);
    EXPECT_EQ(Changes.size(), 1u);
}

TEST_F(ColorList, CodeSelectsByIndexOrColourAndTheListShowsIt) {
    List->SetColor(fw::claGreen);
    EXPECT_EQ(List->ItemIndex(), RowOf("Green"));
    EXPECT_EQ(List->Color(), fw::claGreen);
    EXPECT_EQ(List->ListWidget()->selectedItems().value(0)->text(), QString("Green"));

    List->SetItemIndex(RowOf("Lime"));
    EXPECT_EQ(List->Color(), fw::claLime);
    EXPECT_EQ(List->ListWidget()->selectedItems().value(0)->text(), QString("Lime"));

    List->SetColor(0x12345678); // no entry has it
    EXPECT_EQ(List->ItemIndex(), -1);
    // Each of the three calls moved the selection, including the last, which cleared it.
    EXPECT_EQ(Changes.size(), 3u);
}
